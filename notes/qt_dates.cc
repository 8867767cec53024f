/*
 * Converts between Qt dates and the tables' TDateTime: a whole day number for the calendar date,
 * plus the time of day as a fraction of a day.
 */
#include "notes/qt_dates.h"

namespace qht {

TDateTime ToDateTime(QDate date) { return DateFromStored(DayNumberOf({date.year(), date.month(), date.day()})); }

TDateTime ToDateTime(const QDateTime& moment) {
  return ToDateTime(moment.date()) + static_cast<double>(moment.time().msecsSinceStartOfDay()) / kMillisecondsPerDay;
}

QDate ToQDate(TDateTime value) {
  const CivilDate date = DecodeDate(value);
  return QDate(date.year, date.month, date.day);
}

}  // namespace qht
