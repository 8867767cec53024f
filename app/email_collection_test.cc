/*
 * Checks that addresses keep their adding order, that an exact duplicate is refused whatever its
 * type, and that sorting groups the kinds while keeping the order within each.
 */
#include "app/email_collection.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(EmailCollectionTest, KeepsTheOrderOfAddingAndRefusesTheSameTextTwice) {
  EmailCollection collection;
  EXPECT_TRUE(collection.Add('C', "anna@pelda.hu"));
  EXPECT_TRUE(collection.Add('T', "bela@pelda.hu"));
  // Refused although the type differs; the first entry keeps its 'C'.
  EXPECT_FALSE(collection.Add('M', "anna@pelda.hu"));
  // Another case is another text: the mail program decides what it means.
  EXPECT_TRUE(collection.Add('M', "Anna@pelda.hu"));
  EXPECT_EQ(collection.Entries(), (std::vector<CollectedAddress>{
                                      {'C', "anna@pelda.hu"}, {'T', "bela@pelda.hu"}, {'M', "Anna@pelda.hu"}}));
}

TEST(EmailCollectionTest, SortingPutsTheKindsInOrderAndKeepsTheOrderWithinAKind) {
  EmailCollection collection;
  // The kinds are interleaved so that the stable order within each kind is visible after sorting.
  for (const CollectedAddress& entry : std::vector<CollectedAddress>{
           {'T', "t1"}, {'M', "m1"}, {'C', "c1"}, {'T', "t2"}, {'C', "c2"}, {'M', "m2"}})
    collection.Add(entry.type, entry.email);
  collection.SortByType();
  EXPECT_EQ(collection.Entries(), (std::vector<CollectedAddress>{
                                      {'C', "c1"}, {'C', "c2"}, {'M', "m1"}, {'M', "m2"}, {'T', "t1"}, {'T', "t2"}}));
}

TEST(EmailCollectionTest, AnEntryCanBeRetypedOrRemoved) {
  EmailCollection collection;
  collection.Add('C', "a");
  collection.Add('C', "b");
  // Retyping position 1 and then removing position 0 leaves only "b", now as 'T'.
  collection.SetTypeAt(1, 'T');
  collection.RemoveAt(0);
  EXPECT_EQ(collection.Entries(), (std::vector<CollectedAddress>{{'T', "b"}}));
  EXPECT_TRUE(collection.Add('M', "a"));  // removed, so it can come again
  collection.Clear();
  EXPECT_TRUE(collection.Empty());
}

}  // namespace
}  // namespace qht
