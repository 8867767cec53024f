/*
 * Reads the local date and time through a replaceable clock kept in a function-local static, with
 * the system clock as the default; DateTimeOf turns a reading into a TDateTime.
 */
#include "tables/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace qht {
namespace {

ClockReading SystemClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds are taken from the same time point as the seconds, so both parts of the
  // reading agree.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  // A leap second, where tm_sec is 60, is clamped to 59 so the reading stays a valid time.
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
          {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms)}};
}

Clock& ClockInUse() {
  static Clock clock = SystemClock;
  return clock;
}

}  // namespace

ClockReading ReadClock() { return ClockInUse()(); }

void SetClock(Clock clock) { ClockInUse() = clock ? std::move(clock) : Clock(SystemClock); }

TDateTime DateTimeOf(const ClockReading& reading) {
  // A part that does not encode counts as zero rather than failing the whole reading.
  const TDateTime date = EncodeDate(reading.date.year, reading.date.month, reading.date.day).value_or(0.0);
  const TDateTime time =
      EncodeTime(reading.time.hour, reading.time.minute, reading.time.second, reading.time.millisecond).value_or(0.0);
  return date + time;
}

}  // namespace qht
