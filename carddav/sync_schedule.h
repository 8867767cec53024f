#pragma once
// When the program syncs by itself, kept in the settings file's section "Szinkron".
#include "app/ini_file.h"

namespace qht {

struct SyncSchedule {
  bool at_start = false;  // "Inditaskor"
  int minutes = 0;        // "Percenkent": every so many minutes; 0 for never
  bool operator==(const SyncSchedule&) const = default;
};

inline constexpr int kMostScheduleMinutes = 24 * 60;

// Minutes outside 0 … a day read as 0.
SyncSchedule ReadSyncSchedule(const IniFile& file);
void WriteSyncSchedule(IniFile& file, const SyncSchedule& schedule);

}  // namespace qht
