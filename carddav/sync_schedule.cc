/*
 * Loads and stores the automatic-sync settings in section kSection of an IniFile, one key per
 * SyncSchedule field.
 */
#include "carddav/sync_schedule.h"

namespace qht {
namespace {

constexpr char kSection[] = "Szinkron";

}  // namespace

SyncSchedule ReadSyncSchedule(const IniFile& file) {
  SyncSchedule schedule{file.ReadBool(kSection, "Inditaskor", false), file.ReadInteger(kSection, "Percenkent", 0)};
  // Example: 1441 or -5 becomes 0, meaning no timed sync, while 1440 is kept.
  if (schedule.minutes < 0 || schedule.minutes > kMostScheduleMinutes) schedule.minutes = 0;
  return schedule;
}

void WriteSyncSchedule(IniFile& file, const SyncSchedule& schedule) {
  file.WriteBool(kSection, "Inditaskor", schedule.at_start);
  file.WriteInteger(kSection, "Percenkent", schedule.minutes);
}

}  // namespace qht
