#pragma once
// The wall clock the engine reads for new-record defaults; tests set their own.
#include <functional>

#include "tables/date_time.h"

namespace qht {

struct ClockReading {
  CivilDate date;
  ClockTime time;
};

using Clock = std::function<ClockReading()>;

// The local date and time now, from the clock in use.
ClockReading ReadClock();
// Replaces the clock; an empty one brings back the system's local time.
void SetClock(Clock clock);

TDateTime DateTimeOf(const ClockReading& reading);

}  // namespace qht
