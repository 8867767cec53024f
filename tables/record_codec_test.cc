/*
 * Checks that FieldLocator gives exactly the view FieldValue's walk gives, for whole records and
 * for every prefix of them that keeps all length bytes. Fields builds one table holding every
 * field kind. Stored and Record put raw file-form records together by hand, and WholeRecords names
 * cases that include forms no encoder writes: odd length bytes on counted values, zero bytes in
 * texts, numbers shorter than their width, and texts longer than their size. Results are compared
 * by pointer, not by bytes.
 */
#include "tables/record_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/coding.h"

namespace qht {
namespace {

using T = TQhFieldType;

// Every kind of field, counted ones between and at the end of short ones.
const FieldList& Fields() {
  // Built once and shared by every test. Size matters only for the text fields and is 0 for the
  // rest.
  static const FieldList fields = [] {
    FieldList list;
    const std::vector<std::pair<T, int>> kinds = {
        {T::Integer, 0}, {T::String, 50},  {T::SmallStr, 20}, {T::Memo, 0},    {T::SmallInt, 0},
        {T::BLOB, 0},    {T::Double, 0},   {T::SmallStr, 255}, {T::Date, 0},   {T::Boolean, 0},
        {T::Graphic, 0}, {T::AutoInc, 0}, {T::FmtMemo, 0},    {T::Integer, 0}};
    for (const auto& [type, size] : kinds) {
      TQhField field;
      field.FieldType = type;
      field.Size = static_cast<std::int16_t>(size);
      list.push_back(field);
    }
    return list;
  }();
  return fields;
}

// One field as stored: its length byte and the bytes after the length bytes.
struct Stored {
  unsigned char length = 0;
  std::string bytes;
};
Stored Empty() { return {}; }
// The length byte is the byte count, so the cases here keep short values to 255 bytes.
Stored Short(std::string bytes) { return {static_cast<unsigned char>(bytes.size()), std::move(bytes)}; }
// A four-byte count and then the value. The length byte defaults to 4, but any nonzero byte marks
// a counted value as present: Counted("a", 1) gives length byte 1 and five bytes.
Stored Counted(const std::string& value, unsigned char length = 4) {
  std::string bytes;
  PutFixed32(&bytes, static_cast<std::uint32_t>(value.size()));
  return {length, bytes + value};
}

// All length bytes come first, then every value's bytes in field order, as in the file form.
std::string Record(const std::vector<Stored>& values) {
  std::string record;
  for (const Stored& value : values) record += static_cast<char>(value.length);
  for (const Stored& value : values) record += value.bytes;
  return record;
}

// Every record a table may hold: whole, in the canonical form or not.
std::vector<std::pair<const char*, std::string>> WholeRecords() {
  const std::string full4("\x01\x02\x03\x04", 4), full8("\x01\x00\x00\x00\x00\x00\xF0\x3F", 8);
  // Longer than a 16-bit count can hold, so the count needs more than two bytes.
  const std::string long_memo(70000, 'm');
  // Fields 1, 3, 5, 10 and 12 are the ones these cases store with counts.
  return {
      {"all empty", Record(std::vector<Stored>(14))},
      {"every value given",
       Record({Short(full4), Counted("Kov\xE1" "cs"), Short("1011"), Counted("els\xF5\r\nm"), Short(std::string("\x05\x00", 2)),
               Counted(std::string("\0\1\2", 3)), Short(full8), Short("Budapest"), Short(full4), Short(std::string("\x01\x00", 2)),
               Counted("GIF89a"), Short(full4), Counted("{\\rtf}"), Short(full4)})},
      {"counted values only",
       Record({Empty(), Counted("a"), Empty(), Counted("bb"), Empty(), Counted("ccc"), Empty(), Empty(), Empty(),
               Empty(), Counted("dddd"), Empty(), Counted("eeeee"), Short(full4)})},
      {"longest values", Record({Short(full4), Counted(std::string(50, 'N')), Short(std::string(20, 'S')),
                                 Counted(long_memo), Empty(), Counted(std::string(300, 'b')), Empty(),
                                 Short(std::string(255, 'L')), Empty(), Empty(), Empty(), Empty(), Empty(),
                                 Short(full4)})},
      {"texts holding zero bytes",
       Record({Empty(), Counted(std::string("ab\0cd", 5)), Short(std::string("\0\0x", 3)), Empty(), Empty(),
               Empty(), Empty(), Short(std::string("y\0", 2)), Empty(), Empty(), Empty(), Empty(), Empty(),
               Short(full4)})},
      {"numbers stored short of their width",
       Record({Short(std::string("\x2A\x00", 2)), Empty(), Empty(), Empty(), Short("\x05"), Empty(), Short("\x01\x02\x03"),
               Empty(), Short("\x09"), Short("\x01"), Empty(), Short(std::string("\x03\x00", 2)), Empty(), Short("\x2A")})},
      {"counted values with odd length bytes and empty counts",
       Record({Empty(), Counted("a", 1), Short("x"), Counted("", 4), Empty(), Counted("bc", 255), Empty(),
               Short("y"), Empty(), Empty(), Counted("d", 2), Empty(), Counted("", 9), Short(full4)})},
      {"texts longer than their size",
       Record({Empty(), Counted(std::string(200, 'n')), Short(std::string(90, 's')), Empty(), Empty(), Empty(),
               Empty(), Empty(), Empty(), Empty(), Empty(), Empty(), Empty(), Short(full4)})},
  };
}

// An empty value still has a position, where the walk stood, so pointers must match for empty
// values too.
void ExpectSameValue(const FieldLocator& locator, std::string_view record, std::size_t index) {
  const std::string_view walked = FieldValue(Fields(), record, index);
  const std::string_view located = locator.Value(record);
  // The same bytes of the record, not merely equal ones.
  EXPECT_EQ(located.data(), walked.data()) << "field " << index;
  EXPECT_EQ(located.size(), walked.size()) << "field " << index;
}

TEST(FieldLocatorTest, FindsEveryFieldOfEveryWholeRecordWhereTheWalkDoes) {
  for (const auto& [name, record] : WholeRecords()) {
    SCOPED_TRACE(name);
    for (std::size_t index = 0; index < Fields().size(); ++index)
      ExpectSameValue(FieldLocator(Fields(), index), record, index);
  }
}

// A record cut short: the walk gives what it gives up to the first value the
// record cannot hold, and the locator must give the same there.
TEST(FieldLocatorTest, GivesWhatTheWalkGivesInRecordsCutShort) {
  // The number of length bytes at the front of every record.
  const std::size_t lengths = Fields().size();
  for (const auto& [name, whole] : WholeRecords()) {
    std::vector<std::string_view> values;
    // Split from the whole record, to learn where each value ends.
    SplitRecord(Fields(), whole, values);
    // Every cut keeps all length bytes and drops at least one byte of values.
    for (std::size_t cut = lengths; cut < whole.size(); ++cut) {
      SCOPED_TRACE(std::string(name) + ", cut to " + std::to_string(cut));
      const std::string record = whole.substr(0, cut);
      for (std::size_t index = 0; index < lengths; ++index) {
        ExpectSameValue(FieldLocator(Fields(), index), record, index);
        // Offset just past this field's value in the whole record. For a value spanning 18 to 22
        // and a cut at 20, the field is compared and the loop stops, since later values lie beyond
        // the record.
        const std::size_t end = static_cast<std::size_t>(values[index].data() - whole.data()) + values[index].size();
        if (end > cut) break;
      }
    }
  }
}

}  // namespace
}  // namespace qht
