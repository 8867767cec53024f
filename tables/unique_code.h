#pragma once
// The 8-character code a "UNICOD" default gives a new record: three base-62
// digits of the hour since 1 November 2000, two of the second within the
// hour, three of the centisecond mixed with a running counter.
#include <optional>
#include <string>

#include "tables/clock.h"

namespace qht {

class UniqueCodeGenerator {
 public:
  std::string Next(const ClockReading& now);

 private:
  // Starts at the minute of the day of the first code, so that codes of
  // different runs within one centisecond are unlikely to meet.
  std::optional<int> counter_;
};

// The process's generator.
UniqueCodeGenerator& ProcessCodeGenerator();

}  // namespace qht
