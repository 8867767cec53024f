/*
 * Checks the direction sequence that ColumnClicks gives, and the collation order, case folding and
 * stability of SortedPositions.
 */
#include "extras/column_order.h"

#include <gtest/gtest.h>

#include "tables/cp1250.h"

namespace qht {
namespace {

// ColumnClicks only compares these column numbers for equality.
constexpr int kName = 0;
constexpr int kType = 1;
constexpr int kFolder = 2;

TEST(ColumnClicksTest, TheDirectionTurnsOnTheSameColumnAndStaysOnAnother) {
  ColumnClicks clicks;
  const std::pair<int, bool> sequence[] = {
      {kType, false},   // first click on another column: descending
      {kType, true},    // again: ascending
      {kFolder, true},  // another column keeps the direction
      {kName, true},   {kName, false},
  };
  for (const auto& [column, ascending] : sequence) EXPECT_EQ(clicks.Click(column), ascending) << column;
}

TEST(ColumnClicksTest, TheFirstClickOnTheNameSortsAscending) {
  ColumnClicks clicks;
  EXPECT_TRUE(clicks.Click(kName));
}

TEST(SortedPositionsTest, IgnoresCaseAndOrdersAccentedLettersByTheCollation) {
  const std::vector<std::string> texts = {*Utf8ToCp1250("Öt.txt"), "b.TXT", "A.doc", *Utf8ToCp1250("á.txt"), "a.doc"};
  // "A.doc" (2) and "a.doc" (4) share a key, so both directions keep 2 before 4. The á text (3)
  // then falls between them and "b.TXT" (1), and the Ö text (0) comes last.
  EXPECT_EQ(SortedPositions(texts, true), (std::vector<std::size_t>{2, 4, 3, 1, 0}));
  EXPECT_EQ(SortedPositions(texts, false), (std::vector<std::size_t>{0, 1, 3, 2, 4}));
}

}  // namespace
}  // namespace qht
