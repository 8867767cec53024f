/*
 * Tests of the three-way field merge on contacts that differ only in fields 3 and 7 and the
 * remark, covering changes on one side only, a clash on both sides, and the same change made on
 * both sides.
 */
#include "carddav/field_merge.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

SyncedFields With(std::string telefon, std::string email, std::string remark = {}) {
  SyncedFields fields;
  fields[kNevField] = "Kiss Anna";
  fields[3] = std::move(telefon);
  fields[7] = std::move(email);
  fields[kRemarkField] = std::move(remark);
  return fields;
}

TEST(MergeFields, EachSideKeepsWhatOnlyItChanged) {
  const MergedFields merged =
      MergeFields(With("1", "a@x.hu"), With("2", "a@x.hu"), With("1", "b@x.hu", "szerver"));
  EXPECT_EQ(merged.fields, With("2", "b@x.hu", "szerver"));
  EXPECT_TRUE(merged.conflicts.empty());
}

TEST(MergeFields, BothChangedTheSameField_ServerInTheFieldDeskInTheRemark) {
  const MergedFields merged = MergeFields(With("1", ""), With("2", "", "jegyzet"), With("3", ""));
  EXPECT_EQ(merged.fields[3], "3");
  // The desk changed the remark from empty to its own text and the server left it alone, so that
  // text is kept; the lost desk telephone 2 then follows it after a CRLF.
  EXPECT_EQ(merged.fields[kRemarkField], "jegyzet\r\nTelefon (itt): 2");
  ASSERT_EQ(merged.conflicts.size(), 1u);
  EXPECT_EQ(merged.conflicts[0].field, 3u);
}

TEST(MergeFields, TheSameChangeOnBothSidesIsNoConflict) {
  const MergedFields merged = MergeFields(With("1", ""), With("2", ""), With("2", ""));
  EXPECT_EQ(merged.fields, With("2", ""));
  EXPECT_TRUE(merged.conflicts.empty());
}

}  // namespace
}  // namespace qht
