/*
 * Converts between calendar dates, day numbers counted from 1 January of year 1, TDateTime doubles
 * whose whole part counts days from kDateDelta, and the stored forms. The civil algorithms work in
 * days since 1970-01-01; DayNumberOf and CivilDateOf shift these by kDayOneFromEpoch so that year
 * 1 starts at day 1. Stored forms keep dates as day numbers and times as milliseconds. Values out
 * of range are clamped and NaN becomes 0, so no conversion overflows.
 */
#include "tables/date_time.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qht {
namespace {

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1 to 12; IsValidDate, the only caller, checks that first.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the previous year, so the leap day falls at the end of
  // a year.
  y -= m <= 2;
  // Floors the division for negative years, so year -1 gives (-400) / 400, which is era -1.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

const std::int64_t kDayOneFromEpoch = DaysFromCivil(1, 1, 1);

}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::int32_t DayNumberOf(const CivilDate& date) {
  // Plus one, so 1 January of year 1 is day 1 rather than 0.
  return static_cast<std::int32_t>(DaysFromCivil(date.year, date.month, date.day) - kDayOneFromEpoch + 1);
}

CivilDate CivilDateOf(std::int32_t day_number) {
  return CivilFromDays(static_cast<std::int64_t>(day_number) - 1 + kDayOneFromEpoch);
}

std::optional<TDateTime> EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return std::nullopt;
  // For 30 December 1899 the day number equals kDateDelta, so the value is 0.0.
  return static_cast<double>(DayNumberOf({year, month, day}) - kDateDelta);
}

std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return std::nullopt;
  return ((hour * 60.0 + minute) * 60.0 + second + millisecond / 1000.0) / 86400.0;
}

// A value no day number can hold (only a foreign file has one) keeps the nearest
// day number instead of overflowing; one that is no number is no date.
std::int32_t DateToStored(TDateTime value) {
  // floor, not truncation: -0.25 falls on day kDateDelta - 1, where truncation would give
  // kDateDelta.
  const double day = std::floor(value) + kDateDelta;
  if (std::isnan(day)) return 0;
  return static_cast<std::int32_t>(std::clamp<double>(day, INT32_MIN, INT32_MAX));
}

std::int32_t TimeToStored(TDateTime value) {
  // The absolute fraction: -1.25 and 1.25 both give a quarter day, 6:00.
  const double fraction = std::fabs(value - std::trunc(value));
  if (!std::isfinite(fraction)) return 0;
  // Rounding can reach a whole day: a fraction just under 1 rounds to 86400000, and the modulo
  // makes that 0.
  return static_cast<std::int32_t>(std::llround(fraction * kMillisecondsPerDay)) % kMillisecondsPerDay;
}

double DateTimeToStored(TDateTime value) {
  return static_cast<double>(DateToStored(value)) * kMillisecondsPerDay + TimeToStored(value);
}

TDateTime DateFromStored(std::int32_t day_number) { return static_cast<double>(day_number) - kDateDelta; }

TDateTime TimeFromStored(std::int32_t milliseconds) {
  return static_cast<double>(milliseconds) / kMillisecondsPerDay;
}

TDateTime DateTimeFromStored(double stored) {
  // floor keeps the millisecond remainder between 0 and one day, even for negative stored values.
  const double days = std::floor(stored / kMillisecondsPerDay);
  return days - kDateDelta + (stored - days * kMillisecondsPerDay) / kMillisecondsPerDay;
}

CivilDate DecodeDate(TDateTime value) { return CivilDateOf(DateToStored(value)); }

ClockTime DecodeTime(TDateTime value) {
  std::int32_t ms = TimeToStored(value);
  ClockTime t;
  t.millisecond = ms % 1000;
  ms /= 1000;
  t.second = ms % 60;
  ms /= 60;
  t.minute = ms % 60;
  t.hour = ms / 60;
  return t;
}

}  // namespace qht
