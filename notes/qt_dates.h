#pragma once
// Dates between the desktop's types and the tables' day counts.
#include <QDate>
#include <QDateTime>

#include "tables/date_time.h"

namespace qht {

TDateTime ToDateTime(QDate date);
TDateTime ToDateTime(const QDateTime& moment);
QDate ToQDate(TDateTime value);

}  // namespace qht
