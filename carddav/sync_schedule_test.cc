/*
 * Checks that an empty settings file reads as the default schedule and that a written schedule
 * survives Serialize and Parse. Negative, oversized or non-numeric minutes must read as 0.
 */
#include "carddav/sync_schedule.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(SyncSchedule, WrittenAndReadBack_GarbledMinutesMeanNever) {
  IniFile file;
  EXPECT_EQ(ReadSyncSchedule(file), SyncSchedule{});
  WriteSyncSchedule(file, {true, 15});
  EXPECT_EQ(ReadSyncSchedule(IniFile::Parse(file.Serialize())), (SyncSchedule{true, 15}));
  for (const char* minutes : {"-5", "99999", "tíz"})
    EXPECT_EQ(ReadSyncSchedule(IniFile::Parse(std::string("[Szinkron]\r\nPercenkent=") + minutes + "\r\n")).minutes, 0)
        << minutes;
}

}  // namespace
}  // namespace qht
