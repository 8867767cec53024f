/*
 * Checks how table images are read and written. LoadImage turns a byte image into fields, notes
 * and records, and its messages are checked for every failure. ImageHead, EncodeRecord and
 * FinishImageHead build images byte for byte, and NewTableImage builds them from field
 * definitions. ImageWith builds images whose declared record count and raw record bytes are chosen
 * freely, so tests can damage them at will. Further helpers make pairs of values, each as a file
 * may store it and as the store keeps it. The random tests use a linear congruential generator
 * with a fixed seed per test, so every run sees the same images.
 */
#include "tables/table_image.h"

#include <gtest/gtest.h>

#include <string>

#include "tables/coding.h"
#include "tables/record_codec.h"

namespace qht {
namespace {

// Each int is cut to a char, so 0x80 to 0xFF become bytes with the top bit set, and zero bytes
// stay inside the string, where a literal would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The example table: Azon Integer, Nev String(50), Irsz SmallStr(8), one record.
const std::string kExample = Bytes(
    {0x49, 0x00, 0x00, 0x00, 0x53, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x23, 0x00, 0x00, 0x00, 0x58, 0x58,
     0x58, 0x2e, 0x41, 0x7a, 0x6f, 0x6e, 0x20, 0x69, 0x12, 0x58, 0x58, 0x58, 0x2e, 0x4e, 0x65, 0x76, 0x20, 0x73, 0x35,
     0x30, 0x12, 0x58, 0x58, 0x58, 0x2e, 0x49, 0x72, 0x73, 0x7a, 0x20, 0x38, 0x12, 0x14, 0x04, 0x04, 0x04, 0x07, 0x00,
     0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x4b, 0x6f, 0x76, 0xe1, 0x63, 0x73, 0x31, 0x30, 0x31, 0x31});

// The field section starts after the 17-byte header and is 35 bytes long;
// NewTableImageFromDefinitions checks that an empty table is exactly 17 + 35 bytes.
const std::string kExampleSection = kExample.substr(17, 35);

// The offsets show the fixed layout: Azon at 0, Nev at 4, Irsz at 12. A short text's BufferSize is
// its size plus one (8 gives 9).
TEST(TableImageTest, ExampleLoadsFieldByField) {
  ASSERT_EQ(kExample.size(), 73u);
  LoadOutcome out = LoadImage(kExample, false);
  ASSERT_TRUE(out.image) << out.message;
  const LoadedImage& image = *out.image;
  ASSERT_EQ(image.fields.size(), 3u);
  EXPECT_EQ(image.fields[0].Name, "Azon");
  EXPECT_EQ(image.fields[0].Prefix, "XXX");
  EXPECT_EQ(image.fields[0].FieldType, TQhFieldType::Integer);
  EXPECT_EQ(image.fields[1].FieldType, TQhFieldType::String);
  EXPECT_EQ(image.fields[1].Size, 50);
  EXPECT_EQ(image.fields[1].Offset, 4u);
  EXPECT_EQ(image.fields[2].FieldType, TQhFieldType::SmallStr);
  EXPECT_EQ(image.fields[2].Size, 8);
  EXPECT_EQ(image.fields[2].BufferSize, 9);
  EXPECT_EQ(image.fields[2].Offset, 12u);
  ASSERT_EQ(image.records.size(), 1u);
  EXPECT_EQ(IntegerOf(TQhFieldType::Integer, FieldValue(image.fields, image.records[0], 0)), 7);
  EXPECT_EQ(FieldValue(image.fields, image.records[0], 1), "Kov\xE1" "cs");
  EXPECT_EQ(FieldValue(image.fields, image.records[0], 2), "1011");
  // The record is read in place, so `normalised` gets no copy of it.
  EXPECT_TRUE(image.normalised.empty()) << "a canonical record is not copied";
}

// FinishImageHead comes last because the total length it writes is the size after the record is
// appended.
TEST(TableImageTest, ExampleIsWrittenByteForByte) {
  const FieldList fields = LoadImage(kExample, false).image->fields;
  std::string image = ImageHead(kExampleSection, 3, "");
  image += EncodeRecord(fields, {IntegerValue(TQhFieldType::Integer, 7), "Kov\xE1" "cs", "1011"});
  FinishImageHead(image.data(), 1, static_cast<std::uint32_t>(image.size()));
  EXPECT_EQ(image, kExample);
}

// A record's bytes: a length byte per field, then the values in field order;
// a counted value's length byte is 4 and its count comes before its bytes.
TEST(TableImageTest, RecordsAreEncodedByteForByte) {
  // The fields come from loading a new empty table, so they are the same list LoadImage would
  // build; Irsz of 8 becomes a SmallStr and Nev of 50 a counted String.
  const FieldList fields = LoadImage(*NewTableImage({{"Azon", TFieldType::ftInteger, 0},
                                                     {"Nev", TFieldType::ftString, 50},
                                                     {"Irsz", TFieldType::ftString, 8},
                                                     {"Megj", TFieldType::ftMemo, 0}}),
                                     false)
                             .image->fields;
  const std::string memo_300(300, 'm');
  struct Case {
    const char* name;
    std::vector<std::string> values;
    std::string expected;
  };
  // Worked case: the memo of 300 bytes has length byte 4, then count bytes 0x2C, 0x01, 0, 0, low
  // byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300.
  const Case cases[] = {
      {"all empty", {"", "", "", ""}, Bytes({0, 0, 0, 0})},
      {"only the short text", {"", "", "\xE9", ""}, Bytes({0, 0, 1, 0, 0xE9})},
      {"only the counted text", {"", "Kov\xE1", "", ""}, Bytes({0, 4, 0, 0, 4, 0, 0, 0, 'K', 'o', 'v', 0xE1})},
      {"a memo with a zero byte", {"", "", "", std::string("a\0b", 3)}, Bytes({0, 0, 0, 4, 3, 0, 0, 0, 'a', 0, 'b'})},
      {"a memo longer than a byte counts", {"", "", "", memo_300}, Bytes({0, 0, 0, 4, 0x2C, 0x01, 0, 0}) + memo_300},
      {"every field",
       {IntegerValue(TQhFieldType::Integer, 7), "N", "1011", "m"},
       Bytes({4, 4, 4, 4, 7, 0, 0, 0, 1, 0, 0, 0, 'N', '1', '0', '1', '1', 1, 0, 0, 0, 'm'})},
  };
  // Both encoders must give the same bytes, and AppendEncodedRecord must leave what is already in
  // the buffer untouched.
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeRecord(fields, c.values), c.expected) << c.name;
    std::string appended = "head";
    AppendEncodedRecord(fields, {c.values.begin(), c.values.end()}, &appended);
    EXPECT_EQ(appended, "head" + c.expected) << c.name;
  }
}

// The header holds the total length at offset 0 and the record count at offset 5; a new table has
// no records.
TEST(TableImageTest, NewTableImageFromDefinitions) {
  const auto image = NewTableImage({{"Azon", TFieldType::ftInteger, 0},
                                    {"Nev", TFieldType::ftString, 50},
                                    {"Irsz", TFieldType::ftString, 8}});
  // Without fields NewTableImage gives nothing, so this check guards the substr and size calls
  // below.
  ASSERT_TRUE(image);
  EXPECT_EQ(image->substr(17), kExampleSection);
  EXPECT_EQ(image->size(), 17u + 35u);
  EXPECT_EQ(DecodeFixed32(image->data()), image->size());
  EXPECT_EQ(DecodeFixed32(image->data() + 5), 0u);
}

// Each type is written with its own descriptor letter and read back. A space in the name becomes
// an underscore, strings of up to 35 become SmallStr, a String of 0 reads back as SmallStr of 0,
// and ftUnknown becomes a String of 100.
TEST(TableImageTest, DescriptorsOfEveryTypeReadBack) {
  struct Case {
    TFieldType type;
    int size;
    TQhFieldType expected;
    int expected_size;
    std::string letter;
  };
  const Case cases[] = {
      {TFieldType::ftSmallint, 0, TQhFieldType::SmallInt, 0, "l"},
      {TFieldType::ftWord, 0, TQhFieldType::SmallInt, 0, "l"},
      {TFieldType::ftInteger, 0, TQhFieldType::Integer, 0, "i"},
      {TFieldType::ftBoolean, 0, TQhFieldType::Boolean, 0, "b"},
      {TFieldType::ftFloat, 0, TQhFieldType::Double, 0, "f"},
      {TFieldType::ftCurrency, 0, TQhFieldType::Currency, 0, "c"},
      {TFieldType::ftDate, 0, TQhFieldType::Date, 0, "d"},
      {TFieldType::ftTime, 0, TQhFieldType::Time, 0, "v"},
      {TFieldType::ftDateTime, 0, TQhFieldType::DateTime, 0, "t"},
      {TFieldType::ftAutoInc, 0, TQhFieldType::AutoInc, 0, "a"},
      {TFieldType::ftString, 0, TQhFieldType::SmallStr, 0, "0"},
      {TFieldType::ftString, 35, TQhFieldType::SmallStr, 35, "Z"},
      {TFieldType::ftString, 36, TQhFieldType::String, 36, "s36"},
      {TFieldType::ftBlob, 0, TQhFieldType::BLOB, 0, "o"},
      {TFieldType::ftMemo, 0, TQhFieldType::Memo, 0, "m"},
      {TFieldType::ftFmtMemo, 0, TQhFieldType::FmtMemo, 0, "r"},
      {TFieldType::ftGraphic, 0, TQhFieldType::Graphic, 0, "g"},
      {TFieldType::ftUnknown, 0, TQhFieldType::String, 100, "s"},
  };
  // A descriptor is the prefix, a dot, the name, a space and the type letters, ended by 0x12; the
  // section is ended by 0x14.
  for (const Case& c : cases) {
    const auto image = NewTableImage({{"Mezo nev", c.type, c.size}});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->substr(17), "XXX.Mezo_nev " + c.letter + "\x12\x14");
    const LoadOutcome out = LoadImage(*image, false);
    ASSERT_TRUE(out.image) << c.letter;
    EXPECT_EQ(out.image->fields[0].Name, "Mezo_nev");
    EXPECT_EQ(out.image->fields[0].FieldType, c.expected) << c.letter;
    EXPECT_EQ(out.image->fields[0].Size, c.expected_size) << c.letter;
  }
}

// An image of the example's fields whose records are given as raw bytes.
std::string ImageWith(int declared, const std::string& records, const std::string& section = kExampleSection,
                      int field_count = 3) {
  // No notes are written. FinishImageHead is given the declared count as passed, so it can
  // disagree with the records appended, to test mismatches.
  std::string image = ImageHead(section, static_cast<std::uint32_t>(field_count), "");
  image += records;
  FinishImageHead(image.data(), static_cast<std::uint32_t>(declared), static_cast<std::uint32_t>(image.size()));
  return image;
}

// The example's single record starts right after the 17 + 35 bytes of header and section and is 73
// - 52 = 21 bytes long.
const std::string kGoodRecord = kExample.substr(52);
// Nev String of 50, Kod SmallStr of 3.
const std::string kNevKodSection = "XXX.Nev s50\x12XXX.Kod 3\x12\x14";

// Every case runs both strictly and partially, with the same message both ways. Damage in the
// header, section or descriptors fails even a partial load. Damage in a record still opens a
// partial load with the records before it. Records are numbered from 1 in messages.
TEST(TableImageTest, LoaderMessages) {
  std::string error_image = kExample.substr(0, 4) + "EDisk full\0garbage";
  error_image[4] = 'E';
  struct Case {
    std::string name;
    std::string image;
    std::string message;
    bool partial_opens;
  };
  // Worked cases: count bytes 0x00, 0x20, 0, 0 are 0x2000 = 8192, one past the 8191 that loads;
  // 0xFF four times is read as the signed count -1. In "every length byte before any count" the
  // bytes 0x28, 0x23, 0, 0 would be a count, but the bad length byte 9 of Kod is reported first.
  const Case cases[] = {
      {"error image", error_image, "Disk full", false},
      {"short header", kExample.substr(0, 12), "Buffer structure corruption!", false},
      {"section past end", kExample.substr(0, 30), "Buffer structure corruption!", false},
      {"descriptor without terminator", ImageWith(0, "", "XXX.Azon i", 1),
       "Error in buffer structure (field description section)", false},
      {"descriptor without space", ImageWith(0, "", "XXX.Azoni\x12\x14", 1),
       "Error in buffer structure (field description section)", false},
      {"empty descriptor", ImageWith(0, "", std::string("\x12\x14"), 1),
       "Error in buffer structure (field description section)", false},
      {"type letter below 0", ImageWith(0, "", "XXX.Azon #\x12\x14", 1),
       "Error in buffer structure (field description section)", false},
      {"fewer descriptors than declared", ImageWith(0, "", "XXX.Azon i\x12\x14", 2),
       "Error in buffer structure (field description section)", false},
      {"no fields", ImageWith(3, "", "\x14", 0), "Error in buffer structure (field description section)",
       false},
      {"string size not a number", ImageWith(0, "", "XXX.Nev s5x\x12\x14", 1), "Buffer structure corruption!", false},
      {"length byte too large", ImageWith(1, Bytes({5, 0, 0}) + "12345"), "Field 'Azon' has wrong length 5 in record 1",
       true},
      {"string length byte not 4", ImageWith(1, Bytes({0, 3, 0}) + "abc"), "Field 'Nev' has wrong length 3 in record 1",
       true},
      {"string count 8192", ImageWith(1, Bytes({0, 4, 0, 0x00, 0x20, 0, 0})),
       "String field 'Nev' has wrong length 8192 in record 1", true},
      {"negative string count", ImageWith(1, Bytes({0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF})),
       "String field 'Nev' has wrong length -1 in record 1", true},
      {"cut record", ImageWith(2, kGoodRecord + kGoodRecord.substr(0, 10)), "Unexpected end of buffer", true},
      {"fewer records than declared", ImageWith(5, kGoodRecord + kGoodRecord + kGoodRecord),
       "Number of records read (3) does not match declared record count (5)", true},
      {"every length byte before any count",
       ImageWith(1, Bytes({4, 9, 0x28, 0x23, 0, 0}) + std::string(20, 'x'), kNevKodSection, 2),
       "Field 'Kod' has wrong length 9 in record 1", true},
      {"every length byte before the data ends", ImageWith(1, Bytes({4, 9, 0x28}), kNevKodSection, 2),
       "Field 'Kod' has wrong length 9 in record 1", true},
      {"a name with a zero byte is given whole", ImageWith(1, Bytes({5}), std::string("XXX.K\0d i\x12\x14", 11), 1),
       "Field 'K" + std::string(1, '\0') + "d' has wrong length 5 in record 1", true},
  };
  // A strict load never keeps an image here, since each case holds an error.
  for (const Case& c : cases) {
    const LoadOutcome strict = LoadImage(c.image, false);
    EXPECT_FALSE(strict.image) << c.name;
    EXPECT_EQ(strict.message, c.message) << c.name;
    const LoadOutcome partial = LoadImage(c.image, true);
    EXPECT_EQ(partial.image.has_value(), c.partial_opens) << c.name;
    EXPECT_EQ(partial.message, c.message) << c.name;
  }
}

// The third record stops after 20 of its 21 bytes, so the first two are kept and the cut becomes
// the warning.
TEST(TableImageTest, PartialLoadKeepsTheRecordsBeforeTheDamage) {
  const LoadOutcome out = LoadImage(ImageWith(3, kGoodRecord + kGoodRecord + kGoodRecord.substr(0, 20)), true);
  ASSERT_TRUE(out.image);
  EXPECT_EQ(out.image->records.size(), 2u);
  EXPECT_EQ(out.image->warning, "Unexpected end of buffer");
}

// Reading stops at the declared count of 1, so the second record and the junk cause no message.
TEST(TableImageTest, RecordsBeyondTheDeclaredCountAreIgnored) {
  const LoadOutcome out = LoadImage(ImageWith(1, kGoodRecord + kGoodRecord + "junk"), false);
  ASSERT_TRUE(out.image);
  EXPECT_EQ(out.image->records.size(), 1u);
  EXPECT_TRUE(out.message.empty());
}

// 8191 is the longest count that loads; the loader cases show that 8192 is refused.
TEST(TableImageTest, StringOf8191CharactersLoads) {
  std::string record = Bytes({0, 4, 0});
  PutFixed32(&record, 8191);
  record += std::string(8191, 'x');
  // The records are views into `image`, so it must outlive `out`.
  const std::string image = ImageWith(1, record);  // the record views point into it
  const LoadOutcome out = LoadImage(image, false);
  ASSERT_TRUE(out.image) << out.message;
  EXPECT_EQ(FieldValue(out.image->fields, out.image->records[0], 1).size(), 8191u);
}

// Length bytes 2, 4, 9. Azon is stored in two bytes 0x2A, 0x00 and read as 42. Nev has count 5
// "ab\0cd" and is read up to the zero byte as "ab". Irsz has 9 bytes and is cut to its size of 8,
// "12345678".
TEST(TableImageTest, NonCanonicalValuesAreNormalisedAsTheReaderTakesThem) {
  // Azon stored in 2 bytes, a SmallStr of size + 1 characters, a String holding a zero byte.
  std::string record = Bytes({2, 4, 9, 0x2A, 0x00});
  PutFixed32(&record, 5);
  record += std::string("ab\0cd", 5);
  record += "123456789";
  const std::string image = ImageWith(1, record);
  const LoadOutcome out = LoadImage(image, false);
  ASSERT_TRUE(out.image) << out.message;
  const auto& fields = out.image->fields;
  const std::string_view r = out.image->records[0];
  EXPECT_EQ(IntegerOf(TQhFieldType::Integer, FieldValue(fields, r, 0)), 42);
  EXPECT_EQ(FieldValue(fields, r, 1), "ab");
  EXPECT_EQ(FieldValue(fields, r, 2), "12345678");
}

// The notes block round-trips through ImageHead; the record after it is still found.
TEST(TableImageTest, NotesBlockIsReadAndItsDamageFailsTheLoad) {
  std::string image = ImageHead(kExampleSection, 3, "megjegyzes");
  image += kGoodRecord;
  FinishImageHead(image.data(), 1, static_cast<std::uint32_t>(image.size()));
  const LoadOutcome out = LoadImage(image, false);
  ASSERT_TRUE(out.image) << out.message;
  EXPECT_EQ(out.image->notes, "megjegyzes");
  EXPECT_EQ(out.image->records.size(), 1u);

  // A notes block marked by '*' with the two-byte length 0x0010 = 16 has only 3 bytes after it.
  // That damage, and a length of 0xFFFF, fail even a partial load.
  std::string cut = ImageHead(kExampleSection, 3, "") + "*" + Bytes({0x10, 0x00}) + "abc";
  EXPECT_FALSE(LoadImage(cut, true).image);
  std::string negative = ImageHead(kExampleSection, 3, "") + "*" + Bytes({0xFF, 0xFF}) + "abc";
  EXPECT_FALSE(LoadImage(negative, true).image);
}

// With 300 records the reported percentages must rise strictly and end at 100, so no percentage is
// reported twice.
TEST(TableImageTest, ProgressIsReportedOncePerPercent) {
  std::string records;
  for (int i = 0; i < 300; ++i) records += kGoodRecord;
  std::vector<int> seen;
  const LoadOutcome out = LoadImage(ImageWith(300, records), false, [&](int p) { seen.push_back(p); });
  ASSERT_TRUE(out.image);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

// Each round cuts the image to a random length and overwrites up to three bytes. Any image that
// loads has every record decoded, so the fields and records the loader accepts must agree.
TEST(TableImageTest, RandomImagesNeverCrashTheLoader) {
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245 + 12345; };
  const std::string base = ImageWith(3, kGoodRecord + kGoodRecord + kGoodRecord);
  for (int round = 0; round < 20000; ++round) {
    std::string image = base.substr(0, next() % (base.size() + 1));
    for (int k = next() % 4; k > 0 && !image.empty(); --k) image[next() % image.size()] = static_cast<char>(next());
    const LoadOutcome out = LoadImage(image, next() % 2 == 0);
    if (out.image)
      for (std::string_view r : out.image->records) DecodeRecord(out.image->fields, r);
  }
}

// Whether a record is in the form the store keeps: every value as long as its
// length byte says, short texts within their size, no zero fixed value, no
// empty count. (A longer text is kept whole and cut where it is read.)
bool IsCanonicalRecord(const FieldList& fields, std::string_view record) {
  // Splitting and then re-encoding gives the same bytes only when every length byte and count
  // matches its value's length.
  std::vector<std::string_view> values;
  SplitRecord(fields, record, values);
  std::string encoded;
  AppendEncodedRecord(fields, values, &encoded);
  if (encoded != record) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TQhField& field = fields[i];
    // A short text may be stored longer than its size, and the store keeps it cut to that size.
    if (field.FieldType == TQhFieldType::SmallStr && values[i].size() > static_cast<std::size_t>(field.Size))
      return false;
    // Fixed-size values must also be in the form IsCanonicalFixedValue accepts; counted and text
    // values are not checked for this.
    if (!IsReferenceType(field.FieldType) && !IsTextType(field.FieldType) &&
        !IsCanonicalFixedValue(field, values[i]))
      return false;
  }
  return true;
}

// A value as a record stores it and as the store keeps it, length byte first.
struct StoredValue {
  // `stored` is the form in the file, `kept` the form the reader must give back; both start with
  // the length byte.
  std::string stored;
  std::string kept;
};

bool IsFloat(const TQhField& field) {
  return field.FieldType == TQhFieldType::Double || field.FieldType == TQhFieldType::Currency ||
         field.FieldType == TQhFieldType::DateTime;
}

// A value's length byte and bytes: for a counted value, 4 and its count before its bytes.
std::string Stored(const TQhField& field, std::string_view bytes) {
  // The length byte is the value's size cast to char, so this fits only values of at most 255
  // bytes, which short texts and fixed values are here.
  if (!IsReferenceType(field.FieldType)) return static_cast<char>(bytes.size()) + std::string(bytes);
  std::string value("\x04");
  PutFixed32(&value, static_cast<std::uint32_t>(bytes.size()));
  return value.append(bytes);
}

// One of the ways a file may store a value of `field`, chosen by `pick`.
StoredValue AnyStoredValue(const TQhField& field, std::uint32_t pick) {
  const std::string none(1, '\0');
  switch (pick % 4) {
    case 0: return {none, none};
    case 1: break;  // stored as kept
    default:
      // A count of 0 is kept as a plain empty value, one zero length byte.
      if (IsReferenceType(field.FieldType)) return {Stored(field, ""), none};  // a count of nothing
      if (field.FieldType == TQhFieldType::SmallStr) {
        // All Size + 1 bytes are 'z', so dropping one gives the first Size of them, which is the
        // cut the reader keeps.
        const std::string full(static_cast<std::size_t>(field.Size) + 1, 'z');  // the whole buffer, beyond the size
        return {Stored(field, full), Stored(field, full.substr(1))};
      }
      // An all-zero fixed value is kept as empty.
      if (pick % 4 == 2) return {Stored(field, std::string(field.BufferSize, '\0')), none};  // zero
      // Eight bytes with only the top bit set are the IEEE minus zero, also kept as empty.
      if (IsFloat(field)) return {Stored(field, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80})), none};  // minus zero
      // A one-byte value of 5 is kept widened to the full width, 5 then zero bytes.
      std::string widened(field.BufferSize, '\0');
      widened[0] = '\x05';
      return {Stored(field, "\x05"), Stored(field, widened)};  // shorter than the width
  }
  // The letters run from 1 to 40 characters, one letter repeated, both chosen from bits of `pick`.
  const std::string letters(1 + pick / 8 % 40, static_cast<char>('a' + pick / 4 % 26));
  if (IsReferenceType(field.FieldType)) return {Stored(field, letters), Stored(field, letters)};
  if (field.FieldType == TQhFieldType::SmallStr) {
    const std::string text = letters.substr(0, static_cast<std::size_t>(field.Size));
    return {Stored(field, text), Stored(field, text)};
  }
  // The bytes are `pick | 1`, which is odd and so never zero; floats get 1.5 + pick, which is
  // never zero either. Both are kept as stored.
  std::string value(field.BufferSize, static_cast<char>(pick | 1));
  if (IsFloat(field)) EncodeFixed64(value.data(), DoubleBits(1.5 + pick));
  return {Stored(field, value), Stored(field, value)};
}

// A record of the given values: their length bytes, then their bytes.
std::string RecordOf(const std::vector<std::string>& values) {
  // All the length bytes come first, then all the value bytes, which is the record layout; every
  // value must hold at least its length byte.
  std::string record;
  for (const std::string& value : values) record += value[0];
  for (const std::string& value : values) record += value.substr(1);
  return record;
}

// Each table gets 400 records of mixed stored forms. They must be read back in kept form, and in
// place exactly when nothing needed rewriting.
TEST(TableImageTest, EveryRecordIsReadAsTheStoreKeepsIt) {
  // Counted values first, among and after short texts; more short texts in a
  // row than eight, and than a byte can count; every fixed-size type.
  std::vector<FieldDefinition> long_texts, short_texts;
  for (int i = 0; i < 11; ++i) {
    long_texts.push_back({"Sor" + std::to_string(i), TFieldType::ftString, 30});
    short_texts.push_back({"Jel" + std::to_string(i), TFieldType::ftString, 3});
  }
  long_texts.push_back({"Megj", TFieldType::ftMemo, 0});
  long_texts.push_back({"Utolso", TFieldType::ftString, 12});
  short_texts.push_back({"Azon", TFieldType::ftInteger, 0});
  const std::vector<std::vector<FieldDefinition>> tables = {
      {{"Nev", TFieldType::ftString, 50},    {"Irsz", TFieldType::ftString, 8},  {"Azon", TFieldType::ftInteger, 0},
       {"Megj", TFieldType::ftMemo, 0},      {"Ar", TFieldType::ftFloat, 0},     {"Db", TFieldType::ftSmallint, 0},
       {"Kesz", TFieldType::ftBoolean, 0},   {"Datum", TFieldType::ftDate, 0},   {"Ido", TFieldType::ftDateTime, 0},
       {"Penz", TFieldType::ftCurrency, 0},  {"Kep", TFieldType::ftBlob, 0},     {"Cim", TFieldType::ftString, 20},
       {"Web", TFieldType::ftString, 40}},
      long_texts,
      short_texts,
      {{"Telefon", TFieldType::ftString, 30}, {"Ora", TFieldType::ftTime, 0}}};
  std::uint32_t seed = 77;
  auto next = [&] { return seed = seed * 1103515245 + 12345; };
  for (const auto& definitions : tables) {
    const std::string empty = *NewTableImage(definitions);
    const FieldList fields = LoadImage(empty, false).image->fields;
    const std::string section = empty.substr(17, DecodeFixed32(empty.data() + 13));
    std::vector<std::string> stored, kept;
    constexpr int kRecords = 400;
    for (int r = 0; r < kRecords; ++r) {
      std::vector<std::string> stored_values, kept_values;
      // Most records are stored as kept, the way the store writes them; the
      // others differ in one value, which alone decides how they are read.
      const std::size_t differing = next() % (2 * fields.size());
      for (std::size_t i = 0; i < fields.size(); ++i) {
        // The shift drops the low bits, which repeat with a short period in this generator.
        const std::uint32_t pick = next() >> 8;
        // Clearing bit 2 leaves pick % 4 at 0 or 1, the kept forms; setting it gives 2 or 3, the
        // rewritten forms.
        StoredValue value = AnyStoredValue(fields[i], i == differing ? pick | 2u : pick & ~2u);
        stored_values.push_back(std::move(value.stored));
        kept_values.push_back(std::move(value.kept));
      }
      stored.push_back(RecordOf(stored_values));
      kept.push_back(RecordOf(kept_values));
    }
    std::string records;
    for (const std::string& record : stored) records += record;
    const std::string image = ImageWith(kRecords, records, section, static_cast<int>(fields.size()));
    const LoadOutcome out = LoadImage(image, false);
    ASSERT_TRUE(out.image) << out.message;
    ASSERT_EQ(out.image->records.size(), kept.size());
    // `stored_at` walks the records in the image; a record read in place must start exactly there.
    const char* stored_at = image.data() + 17 + section.size();
    for (std::size_t r = 0; r < kept.size(); ++r) {
      const std::string_view record = out.image->records[r];
      EXPECT_EQ(record, kept[r]) << "record " << r;
      // A record kept as stored is read where it lies; another is made anew.
      EXPECT_EQ(record.data() == stored_at, stored[r] == kept[r]) << "record " << r;
      stored_at += stored[r].size();
    }
  }
}

// Bits in the record area are flipped at random, but the header and section are left whole, so a
// partial load must open every round. Each record read must be canonical.
TEST(TableImageTest, RecordsOfEveryKindOfFieldAreCutWhereTheyEndAndKeptCanonical) {
  // Every kind of value a record holds, and a table whose short texts add up to more than a byte.
  const std::vector<FieldDefinition> mixed = {
      {"Nev", TFieldType::ftString, 50},    {"Irsz", TFieldType::ftString, 8}, {"Azon", TFieldType::ftInteger, 0},
      {"Megj", TFieldType::ftMemo, 0},      {"Ar", TFieldType::ftFloat, 0},    {"Db", TFieldType::ftSmallint, 0},
      {"Telefon", TFieldType::ftString, 30}, {"Datum", TFieldType::ftDate, 0}, {"Web", TFieldType::ftString, 40},
      {"Kep", TFieldType::ftBlob, 0}};
  std::vector<FieldDefinition> long_texts;
  for (int i = 0; i < 9; ++i) long_texts.push_back({"Sor" + std::to_string(i), TFieldType::ftString, 35});
  std::uint32_t seed = 2024;
  auto next = [&] { return seed = seed * 1103515245 + 12345; };
  for (const auto& definitions : {mixed, long_texts}) {
    const std::string empty = *NewTableImage(definitions);
    const FieldList fields = LoadImage(empty, false).image->fields;
    std::string records;
    const int kRecords = 40;
    for (int r = 0; r < kRecords; ++r) {
      std::vector<std::string> values(fields.size());
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (next() % 3 == 0) continue;  // empty
        // Short texts are often full, a bit away from a length they cannot have.
        std::string value(IsTextType(fields[i].FieldType) ? (next() % 2 ? fields[i].Size : 1 + next() % fields[i].Size)
                          : IsReferenceType(fields[i].FieldType) ? 1 + next() % 20
                                                                 : fields[i].BufferSize,
                          'a');
        for (char& c : value) c = static_cast<char>('a' + next() % 26);
        values[i] = value;
      }
      records += EncodeRecord(fields, values);
    }
    const std::string section = empty.substr(17, DecodeFixed32(empty.data() + 13));
    const std::string sound = ImageWith(kRecords, records, section, static_cast<int>(fields.size()));
    for (int round = 0; round < 3000; ++round) {
      std::string image = sound;
      // Round 0 keeps the image sound, so all 40 records must load.
      if (round > 0)
        for (int k = 1 + next() % 3; k > 0; --k)
          image[17 + section.size() + next() % records.size()] ^= static_cast<char>(1 << next() % 8);
      const LoadOutcome out = LoadImage(image, true);
      ASSERT_TRUE(out.image);
      if (round == 0) {
        EXPECT_EQ(out.image->records.size(), static_cast<std::size_t>(kRecords)) << out.message;
      }
      // Records kept as they stand follow each other, until one had to be normalised.
      const char* expected_start = image.data() + 17 + section.size();
      for (std::string_view record : out.image->records) {
        EXPECT_TRUE(IsCanonicalRecord(fields, record)) << "round " << round;
        // Whether the view points into the image buffer, rather than into a rewritten copy.
        const bool borrowed = record.data() >= image.data() && record.data() < image.data() + image.size();
        // Once one record has been copied, later views are not checked for their position.
        if (!borrowed) expected_start = nullptr;
        if (!expected_start) continue;
        EXPECT_EQ(record.data(), expected_start) << "round " << round;
        expected_start += record.size();
      }
    }
  }
}

// Values at the limits of what a record may hold, one record among sound ones
// in a table whose length bytes do not fit one chunk of the quick reader: each
// is read, refused or made anew as a record alone would be.
TEST(TableImageTest, ValuesAtTheirLimitsAmongSoundRecords) {
  // There are 18 fields: Nev is 0, Megj is 1, Jel0 to Jel14 are 2 to 16, and Utolso is 17.
  std::vector<FieldDefinition> definitions = {{"Nev", TFieldType::ftString, 50}, {"Megj", TFieldType::ftMemo, 0}};
  for (int i = 0; i < 15; ++i) definitions.push_back({"Jel" + std::to_string(i), TFieldType::ftString, 3});
  definitions.push_back({"Utolso", TFieldType::ftString, 40});
  const std::string empty = *NewTableImage(definitions);
  const FieldList fields = LoadImage(empty, false).image->fields;
  const std::string section = empty.substr(17, DecodeFixed32(empty.data() + 13));
  // A counted value's head: length byte 4, then the count as four bytes.
  auto count = [](std::uint32_t n) {
    std::string stored("\x04");
    PutFixed32(&stored, n);
    return stored;
  };
  std::vector<std::string> sound_values;
  for (const TQhField& field : fields) sound_values.push_back(Stored(field, "ab"));
  const std::string sound = RecordOf(sound_values);
  const std::string longest_text(kMaxStringLength, 'x');
  struct Case {
    std::string name;
    std::size_t field;
    std::string stored;  // length byte first
    std::string kept;    // empty where the record is refused
    std::string message;
  };
  // The messages fix the limits: kMaxStringLength + 1 is reported as 8192, and kMaxBlobLength + 1
  // as 1073741824. A count of 0x80000000 is read as signed, -2147483648. Short text Jel14 with
  // length byte 0xC8 = 200 is refused. The odd record is record 41, after 40 sound ones.
  const Case cases[] = {
      {"text of the longest count", 0, count(kMaxStringLength) + longest_text,
       count(kMaxStringLength) + longest_text, ""},
      {"count of nothing", 0, count(0), std::string(1, '\0'), ""},
      {"text count over the longest", 0, count(kMaxStringLength + 1) + longest_text + "x", "",
       "String field 'Nev' has wrong length 8192 in record 41"},
      {"count with its top bit", 17, count(0x80000000u), "",
       "String field 'Utolso' has wrong length -2147483648 in record 41"},
      {"memo of the longest count, cut short", 1, count(kMaxBlobLength) + "abc", "", "Unexpected end of buffer"},
      {"memo count over the longest", 1, count(kMaxBlobLength + 1u) + "abc", "",
       "BLOB field 'Megj' has wrong length 1073741824 in record 41"},
      {"counted length byte in the second chunk", 17, Bytes({5}) + "abcde", "",
       "Field 'Utolso' has wrong length 5 in record 41"},
      {"short text length byte with its top bit", 16, Bytes({0xC8}) + std::string(200, 'y'), "",
       "Field 'Jel14' has wrong length 200 in record 41"},
  };
  constexpr int kAround = 40;
  // The odd record sits between 40 sound records on each side, so damage or rewriting in it must
  // not shift the records around it.
  for (const Case& c : cases) {
    std::vector<std::string> values = sound_values;
    values[c.field] = c.stored;
    std::string records;
    for (int i = 0; i < kAround; ++i) records += sound;
    records += RecordOf(values);
    for (int i = 0; i < kAround; ++i) records += sound;
    const std::string image = ImageWith(2 * kAround + 1, records, section, static_cast<int>(fields.size()));
    const LoadOutcome strict = LoadImage(image, false);
    EXPECT_EQ(strict.message, c.message) << c.name;
    // An accepted case keeps all 81 records, the odd one in kept form, and the records after it
    // must still read as the sound record.
    if (!c.kept.empty()) {
      ASSERT_TRUE(strict.image) << c.name;
      values[c.field] = c.kept;
      ASSERT_EQ(strict.image->records.size(), 2u * kAround + 1) << c.name;
      EXPECT_EQ(strict.image->records[kAround], RecordOf(values)) << c.name;
      for (std::size_t r = kAround + 1; r < strict.image->records.size(); ++r)
        EXPECT_EQ(strict.image->records[r], sound) << c.name << " record " << r;
      continue;
    }
    // A refused case fails strictly; a partial load keeps exactly the 40 records before it, with
    // the same message.
    EXPECT_FALSE(strict.image) << c.name;
    const LoadOutcome partial = LoadImage(image, true);
    ASSERT_TRUE(partial.image) << c.name;
    EXPECT_EQ(partial.image->records.size(), static_cast<std::size_t>(kAround)) << c.name;
    EXPECT_EQ(partial.message, c.message) << c.name;
  }
}

}  // namespace
}  // namespace qht
