#pragma once
// Dates as the dataset layer holds them: a double counting days from
// 30 December 1899, the fraction being the time of day.
#include <cstdint>
#include <optional>

namespace qht {

using TDateTime = double;

// Day number of 30 December 1899 when 1 January of year 1 is day 1.
inline constexpr std::int32_t kDateDelta = 693594;
inline constexpr std::int32_t kMillisecondsPerDay = 86400000;

struct CivilDate {
  int year = 0, month = 0, day = 0;
};
struct ClockTime {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool IsValidDate(int year, int month, int day);
std::int32_t DayNumberOf(const CivilDate& date);  // 1 January of year 1 is 1
CivilDate CivilDateOf(std::int32_t day_number);
std::optional<TDateTime> EncodeDate(int year, int month, int day);
std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int millisecond);
CivilDate DecodeDate(TDateTime value);
ClockTime DecodeTime(TDateTime value);

// The stored forms of the three date types.
std::int32_t DateToStored(TDateTime value);       // day number
std::int32_t TimeToStored(TDateTime value);       // milliseconds since midnight
double DateTimeToStored(TDateTime value);         // day number × 86400000 + milliseconds
TDateTime DateFromStored(std::int32_t day_number);
TDateTime TimeFromStored(std::int32_t milliseconds);
TDateTime DateTimeFromStored(double stored);

}  // namespace qht
