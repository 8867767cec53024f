/*
 * Checks the dump format value by value. A parameterised round trip encodes stored bytes, compares
 * the text, then decodes that text and compares the bytes. A second suite feeds texts that must be
 * rejected with a message. Plain tests cover short time forms, null texts, times outside the day
 * and line splitting. Field, Day and Moment build the inputs through IntegerValue, FloatValue and
 * FieldWidth.
 */
#include "tools/dump_format.h"

#include <gtest/gtest.h>

#include "tables/date_time.h"
#include "tables/record_codec.h"

namespace qht {
namespace {

// The dump code reads only FieldType and Size; the name is fixed, and BufferSize follows
// FieldWidth for the type and size.
TQhField Field(TQhFieldType type, int size = 0) {
  TQhField field;
  field.Name = "F";
  field.FieldType = type;
  field.Size = static_cast<std::int16_t>(size);
  field.BufferSize = FieldWidth(type, size);
  return field;
}

std::string Day(int y, int m, int d) { return IntegerValue(TQhFieldType::Date, DayNumberOf({y, m, d})); }

// ms after midnight on the given day, computed as DecodeDateTime does: day number times a day's
// milliseconds, plus ms.
std::string Moment(int y, int m, int d, std::int32_t ms) {
  return FloatValue(TQhFieldType::DateTime, static_cast<double>(DayNumberOf({y, m, d})) * kMillisecondsPerDay + ms);
}

struct RoundTripCase {
  TQhFieldType type;
  int size;
  std::string value;  // value bytes as the store holds them
  std::string text;   // their dump text
};

class DumpRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(DumpRoundTripTest, EncodesAndDecodesBack) {
  const RoundTripCase& c = GetParam();
  const TQhField field = Field(c.type, c.size);
  EXPECT_EQ(EncodeDumpValue(field, c.value), c.text);
  const DecodedValue decoded = DecodeDumpValue(field, c.text);
  // Stops the case before *decoded.value could dereference an empty optional, and prints the
  // decoder's message.
  ASSERT_TRUE(decoded.value) << decoded.error;
  EXPECT_EQ(*decoded.value, c.value);
}

using T = TQhFieldType;
// Zero integers, doubles and times are empty bytes: they encode as 0 or 00:00:00.000 and decode
// back to empty, so IntegerValue and FloatValue of zero give empty bytes. Stored texts are CP1250
// bytes beside UTF-8 dump texts; "Kov\xE1" "cs" is split because a hex escape would otherwise
// swallow the c that follows.
INSTANTIATE_TEST_SUITE_P(
    EveryType, DumpRoundTripTest,
    testing::Values(RoundTripCase{T::Integer, 0, IntegerValue(T::Integer, 7), "7"},
                    RoundTripCase{T::Integer, 0, "", "0"},
                    RoundTripCase{T::Integer, 0, IntegerValue(T::Integer, INT32_MIN), "-2147483648"},
                    RoundTripCase{T::SmallInt, 0, IntegerValue(T::SmallInt, -5), "-5"},
                    RoundTripCase{T::AutoInc, 0, IntegerValue(T::AutoInc, 12), "12"},
                    RoundTripCase{T::Boolean, 0, IntegerValue(T::Boolean, 1), "True"},
                    RoundTripCase{T::Boolean, 0, "", "False"},
                    RoundTripCase{T::Double, 0, FloatValue(T::Double, 0.1), "0.1"},
                    RoundTripCase{T::Double, 0, FloatValue(T::Double, -2.5), "-2.5"},
                    RoundTripCase{T::Double, 0, FloatValue(T::Double, 1e300), "1e+300"},
                    RoundTripCase{T::Double, 0, "", "0"},
                    RoundTripCase{T::Currency, 0, FloatValue(T::Currency, 1234.56), "1234.56"},
                    RoundTripCase{T::Date, 0, Day(2024, 3, 15), "2024-03-15"},
                    RoundTripCase{T::Date, 0, Day(1, 1, 1), "0001-01-01"},
                    RoundTripCase{T::Date, 0, "", ""},
                    RoundTripCase{T::Time, 0, "", "00:00:00.000"},
                    RoundTripCase{T::Time, 0, IntegerValue(T::Time, 49507089), "13:45:07.089"},
                    RoundTripCase{T::DateTime, 0, Moment(2024, 3, 15, 49507089), "2024-03-15 13:45:07.089"},
                    RoundTripCase{T::DateTime, 0, Moment(1899, 12, 30, 0), "1899-12-30 00:00:00.000"},
                    RoundTripCase{T::DateTime, 0, "", ""},
                    RoundTripCase{T::SmallStr, 8, "Kov\xE1" "cs", "Kovács"},
                    RoundTripCase{T::String, 50, "a\tb\\c\nd\re", "a\\tb\\\\c\\nd\\re"},
                    RoundTripCase{T::Memo, 0, std::string("a\0b", 3), "a\\0b"},
                    RoundTripCase{T::String, 50, "", ""},
                    RoundTripCase{T::Memo, 0, "\xC1rv\xEDzt\xFBr\xF5\r\nt\xFCk\xF6rf\xFAr\xF3g\xE9p",
                                  "Árvíztűrő\\r\\ntükörfúrógép"},
                    RoundTripCase{T::SmallStr, 3, "\x80\x8A\x9E", "€Šž"},
                    RoundTripCase{T::BLOB, 0, std::string("\x00\xFF\x10", 3), "00ff10"},
                    RoundTripCase{T::Graphic, 0, "GIF8", "47494638"},
                    RoundTripCase{T::FmtMemo, 0, "{\\rtf}", "7b5c7274667d"},
                    RoundTripCase{T::BLOB, 0, "", ""}));

struct RejectCase {
  TQhFieldType type;
  int size;
  std::string text;
};

class DumpRejectTest : public testing::TestWithParam<RejectCase> {};

// A rejection must both leave no bytes and give a reason.
TEST_P(DumpRejectTest, SaysWhyTheTextDoesNotFit) {
  const RejectCase& c = GetParam();
  const DecodedValue decoded = DecodeDumpValue(Field(c.type, c.size), c.text);
  EXPECT_FALSE(decoded.value) << c.text;
  EXPECT_FALSE(decoded.error.empty());
}

// In order: trailing characters, two range failures, an unknown boolean, a comma separator, an
// invalid day, the wrong date shape, hour 24, minute 60, a T separator, and two texts over their
// size. Then a character outside Windows-1250, an unknown escape, a trailing backslash, an odd
// digit count and non-hex digits.
INSTANTIATE_TEST_SUITE_P(
    BadTexts, DumpRejectTest,
    testing::Values(RejectCase{T::Integer, 0, "12a"}, RejectCase{T::Integer, 0, "2147483648"},
                    RejectCase{T::SmallInt, 0, "40000"}, RejectCase{T::Boolean, 0, "yes"},
                    RejectCase{T::Double, 0, "1,5"}, RejectCase{T::Date, 0, "2024-02-30"},
                    RejectCase{T::Date, 0, "2024-3-15"}, RejectCase{T::Time, 0, "24:00:00.000"},
                    RejectCase{T::Time, 0, "12:60:00"}, RejectCase{T::DateTime, 0, "2024-03-15T10:00:00"},
                    RejectCase{T::SmallStr, 3, "abcd"}, RejectCase{T::String, 40, std::string(41, 'x')},
                    RejectCase{T::String, 50, "日本"}, RejectCase{T::Memo, 0, "a\\x"},
                    RejectCase{T::Memo, 0, "ends in \\"}, RejectCase{T::BLOB, 0, "abc"},
                    RejectCase{T::Graphic, 0, "zz"}));

TEST(DumpFormatTest, AcceptsShortFormsOfTimes) {
  // 12:30:00 lacks milliseconds; 12.5 hours are 45000000 ms. A bare date is midnight, and
  // uppercase hex digits are read too.
  EXPECT_EQ(*DecodeDumpValue(Field(T::Time), "12:30:00").value, IntegerValue(T::Time, 45000000));
  EXPECT_EQ(*DecodeDumpValue(Field(T::DateTime), "2024-03-15").value, Moment(2024, 3, 15, 0));
  EXPECT_EQ(*DecodeDumpValue(Field(T::BLOB), "0AFF").value, "\x0A\xFF");
}

// Size 10 gives the String room, yet the empty text must still decode to empty bytes for every
// listed type.
TEST(DumpFormatTest, EmptyTextIsNullForEveryType) {
  for (T type : {T::Integer, T::Boolean, T::Double, T::Date, T::Time, T::DateTime, T::String, T::Memo, T::BLOB})
    EXPECT_EQ(*DecodeDumpValue(Field(type, 10), "").value, "");
}

TEST(DumpFormatTest, TimeOutsideTheDayKeepsItsSign) {
  // ParseTimeText takes no sign and no hour above 23, so neither of these texts decodes back.
  EXPECT_EQ(EncodeDumpValue(Field(T::Time), IntegerValue(T::Time, -1)), "-00:00:00.001");
  EXPECT_EQ(EncodeDumpValue(Field(T::Time), IntegerValue(T::Time, 90000000)), "25:00:00.000");
}

TEST(DumpFormatTest, LinesSplitAtEveryTab) {
  using V = std::vector<std::string_view>;
  // Empty values before, between and after TABs are kept, and JoinDumpLine rebuilds the line from
  // them.
  EXPECT_EQ(SplitDumpLine("a\t\tb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitDumpLine(""), (V{""}));
  EXPECT_EQ(SplitDumpLine("a\t"), (V{"a", ""}));
  EXPECT_EQ(JoinDumpLine({"a", "", "b"}), "a\t\tb");
}

}  // namespace
}  // namespace qht
