#include "app/email_collection.h"

#include <gtest/gtest.h>

namespace qht {
namespace {

TEST(EmailCollectionTest, KeepsTheOrderOfAddingAndRefusesTheSameTextTwice) {
  EmailCollection collection;
  EXPECT_TRUE(collection.Add('C', "anna@pelda.hu"));
  EXPECT_TRUE(collection.Add('T', "bela@pelda.hu"));
  EXPECT_FALSE(collection.Add('M', "anna@pelda.hu"));
  // Another case is another text: the mail program decides what it means.
  EXPECT_TRUE(collection.Add('M', "Anna@pelda.hu"));
  EXPECT_EQ(collection.Entries(), (std::vector<CollectedAddress>{
                                      {'C', "anna@pelda.hu"}, {'T', "bela@pelda.hu"}, {'M', "Anna@pelda.hu"}}));
}

}  // namespace
}  // namespace qht
