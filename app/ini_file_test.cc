/*
 * Checks IniFile against the settings file's rules: names matched without regard to case,
 * malformed lines dropped, defaults for missing or malformed values, and exactly which number
 * forms are read and written. It also checks in-place rewriting and that Serialize and Parse give
 * back the same file, even for random bytes.
 */
#include "app/ini_file.h"

#include <gtest/gtest.h>

#include <random>

#include "tables/cp1250.h"

namespace qht {
namespace {

TEST(IniFileTest, ParsesSectionsAndKeysInFirstSeenOrder) {
  // The blank line between the sections is skipped, and the second section's LF-only line ends
  // parse like CRLF ones.
  const IniFile file = IniFile::Parse("[Racs]\r\nPoz0=Nev\r\nIndexP=4\r\n\r\n[Ablak]\nMagassag=700\n");
  ASSERT_EQ(file.Sections().size(), 2u);
  EXPECT_EQ(file.Sections()[0].name, "Racs");
  EXPECT_EQ(file.Sections()[0].entries[1].key, "IndexP");
  EXPECT_EQ(file.Sections()[1].name, "Ablak");
  EXPECT_EQ(file.ReadString("Racs", "Poz0", "x"), "Nev");
  EXPECT_EQ(file.ReadInteger("Ablak", "Magassag", 0), 700);
}

TEST(IniFileTest, NamesMatchWithoutRegardToCase) {
  // The names are turned into Windows-1250 bytes so that the accented capitals and small letters
  // are matched as the stored file holds them.
  const std::string section = *Utf8ToCp1250("Étlap");
  const std::string key = *Utf8ToCp1250("Őrszem");
  const IniFile file = IniFile::Parse("[" + section + "]\r\n" + key + "=1\r\n");
  EXPECT_EQ(file.ReadString(Cp1250ToUpper(section), Cp1250ToUpper(key), ""), "1");
  EXPECT_EQ(file.ReadString(*Utf8ToCp1250("étlap"), *Utf8ToCp1250("őrszem"), ""), "1");
  EXPECT_TRUE(IniFile::Parse("[racs]\r\nPOZ0=Nev\r\n").HasKey("Racs", "Poz0"));
}

TEST(IniFileTest, SkipsGarbageAndKeepsFirstOfRepeatedKeys) {
  // Traced: "orphan" comes before any section and is dropped, and so are the line without '=', the
  // ';' comment and the empty key. "  k = first value  " is trimmed, "k=second" is dropped as a
  // repeat, [B] stays empty, and [a] reopens A, so A ends with k and other.
  const IniFile file = IniFile::Parse(
      "orphan=1\r\n"
      "[A]\r\n"
      "no equals sign\r\n"
      "; comment=3\r\n"
      "=nameless\r\n"
      "  k = first value  \r\n"
      "k=second\r\n"
      "[B]\r\n"
      "[a]\r\n"
      "other=2\r\n");
  EXPECT_FALSE(file.HasKey("", "orphan"));
  EXPECT_EQ(file.ReadString("A", "k", ""), "first value");
  EXPECT_EQ(file.ReadString("A", "other", ""), "2");
  EXPECT_FALSE(file.HasKey("A", "; comment"));
  ASSERT_EQ(file.Sections().size(), 2u);
  EXPECT_EQ(file.Sections()[0].entries.size(), 2u);
}

TEST(IniFileTest, MissingValueGivesDefault) {
  const IniFile file = IniFile::Parse("[A]\r\nk=v\r\n");
  EXPECT_EQ(file.ReadString("A", "missing", "def"), "def");
  EXPECT_EQ(file.ReadString("Missing", "k", "def"), "def");
  EXPECT_EQ(file.ReadInteger("A", "missing", 7), 7);
  EXPECT_TRUE(file.ReadBool("A", "missing", true));
  EXPECT_EQ(file.ReadDecimal("A", "missing", 2.5, ','), 2.5);
}

TEST(IniFileTest, ReadsOnlyWholeNumbersAsIntegers) {
  struct Case {
    const char* text;
    int expected;
  };
  // "+5", "4.0", "0x10" and "1 2" fail the digit check, "" and "-" have no digits, and
  // "99999999999" is out of int's range, so each yields the default 99.
  const Case cases[] = {{"42", 42}, {"-17", -17}, {"0", 0},     {"+5", 99},  {"5x", 99},         {"", 99},
                        {"-", 99},  {"4.0", 99},  {"0x10", 99}, {"1 2", 99}, {"99999999999", 99}};
  for (const Case& c : cases) {
    const IniFile file = IniFile::Parse(std::string("[S]\nk=") + c.text + "\n");
    EXPECT_EQ(file.ReadInteger("S", "k", 99), c.expected) << c.text;
  }
}

TEST(IniFileTest, FlagIsAnyNonZeroInteger) {
  // "yes" is no whole number, so ReadBool gives back whichever default it is handed, as the last
  // two checks show.
  const IniFile file = IniFile::Parse("[S]\nzero=0\none=1\nseven=-7\nword=yes\n");
  EXPECT_FALSE(file.ReadBool("S", "zero", true));
  EXPECT_TRUE(file.ReadBool("S", "one", false));
  EXPECT_TRUE(file.ReadBool("S", "seven", false));
  EXPECT_FALSE(file.ReadBool("S", "word", false));
  EXPECT_TRUE(file.ReadBool("S", "word", true));
}

TEST(IniFileTest, DecimalIsWrittenInShortFormWithTheSeparator) {
  IniFile file;
  file.WriteDecimal("E", "comma", 5.8, ',');
  file.WriteDecimal("E", "point", 5.8, '.');
  // A whole value is written without a fraction, and a negative one keeps its minus ahead of the
  // comma.
  file.WriteDecimal("E", "whole", 15, ',');
  file.WriteDecimal("E", "negative", -0.25, ',');
  EXPECT_EQ(file.ReadString("E", "comma", ""), "5,8");
  EXPECT_EQ(file.ReadString("E", "point", ""), "5.8");
  EXPECT_EQ(file.ReadString("E", "whole", ""), "15");
  EXPECT_EQ(file.ReadString("E", "negative", ""), "-0,25");
}

TEST(IniFileTest, DecimalIsReadOnlyInTheFormOfTheSeparator) {
  // "point" read with ',' has no comma and is not all digits, so it yields the default, and ",5"
  // lacks an integer part. With either separator, "point" has no comma, so the point is used and
  // it reads 5.8.
  const IniFile file = IniFile::Parse("[E]\ncomma=5,8\npoint=5.8\nwhole=15\nword=abc\ntwo=1,2,3\nhalf=,5\n");
  EXPECT_DOUBLE_EQ(file.ReadDecimal("E", "comma", 1, ','), 5.8);
  EXPECT_DOUBLE_EQ(file.ReadDecimal("E", "point", 1, ','), 1);
  EXPECT_DOUBLE_EQ(file.ReadDecimal("E", "point", 1, '.'), 5.8);
  EXPECT_DOUBLE_EQ(file.ReadDecimal("E", "comma", 1, '.'), 1);
  EXPECT_DOUBLE_EQ(file.ReadDecimal("E", "whole", 1, ','), 15);
  EXPECT_DOUBLE_EQ(file.ReadDecimal("E", "word", 1, ','), 1);
  EXPECT_DOUBLE_EQ(file.ReadDecimal("E", "two", 1, ','), 1);
  EXPECT_DOUBLE_EQ(file.ReadDecimal("E", "half", 1, ','), 1);
  const struct {
    const char* key;
    double read;
  } either[] = {{"comma", 5.8}, {"point", 5.8}, {"whole", 15}, {"word", 1}, {"two", 1}};
  for (const auto& c : either) EXPECT_DOUBLE_EQ(file.ReadDecimal("E", c.key, 1, kEitherDecimalSeparator), c.read) << c.key;
}

TEST(IniFileTest, DecimalRoundTripsThroughText) {
  // 1e20 is written "1e+20" and 3e-7 "3e-07", both accepted back by the exponent branch. Each
  // value needs at most 15 significant digits, so nothing is lost.
  for (double value : {0.0, 5.8, 15.0, 38.0, 1234.5678, -7.125, 1e20, 3e-7}) {
    IniFile file;
    file.WriteDecimal("E", "v", value, ',');
    EXPECT_DOUBLE_EQ(IniFile::Parse(file.Serialize()).ReadDecimal("E", "v", -1, ','), value) << value;
  }
}

TEST(IniFileTest, WriteReplacesExistingKeyInPlaceAndAppendsNewOnes) {
  IniFile file = IniFile::Parse("[A]\r\nFirst=1\r\nSecond=2\r\n");
  // "a" and "FIRST" match the existing First, which keeps its spelling and place. Third is
  // appended to A and the new section follows a blank line.
  file.WriteInteger("a", "FIRST", 10);
  file.WriteBool("A", "Third", true);
  file.WriteString("New", "Key", "text");
  EXPECT_EQ(file.Serialize(), "[A]\r\nFirst=10\r\nSecond=2\r\nThird=1\r\n\r\n[New]\r\nKey=text\r\n");
}

TEST(IniFileTest, SerialisedFileParsesBackTheSame) {
  IniFile file;
  file.WriteString("Tulajdonos", "Cim", *Utf8ToCp1250("Győr, Fő tér 1."));
  file.WriteInteger("Racs", "Szelesseg0", -200);
  // An empty value still makes the key present after parsing back.
  file.WriteString("Racs", "Poz0", "");
  const IniFile back = IniFile::Parse(file.Serialize());
  EXPECT_EQ(back.Serialize(), file.Serialize());
  EXPECT_EQ(back.ReadString("Tulajdonos", "Cim", ""), *Utf8ToCp1250("Győr, Fő tér 1."));
  EXPECT_TRUE(back.HasKey("Racs", "Poz0"));
}

TEST(IniFileTest, ValueWithLineBreakCannotAddAKey) {
  IniFile file;
  // Each CR and LF becomes a space, so the value reads back as one line with two spaces per break.
  file.WriteString("A", "Path", "x\r\n[Racs]\r\nIndexP=9");
  const IniFile back = IniFile::Parse(file.Serialize());
  EXPECT_EQ(back.Sections().size(), 1u);
  EXPECT_FALSE(back.HasKey("Racs", "IndexP"));
  EXPECT_EQ(back.ReadString("A", "Path", ""), "x  [Racs]  IndexP=9");
}

TEST(IniFileTest, RandomBytesNeverBreakTheParser) {
  // A fixed seed keeps every run the same. Each round mixes syntax characters with arbitrary
  // bytes, up to 199 long. It checks that one parse already gives a stable Serialize and that the
  // number readers accept whatever entries came out.
  std::mt19937 random(20240611);
  const std::string alphabet = "[]=;\r\n \tab1-,.\xE9\xF5";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 200, '\0');
    for (char& c : bytes) c = random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
    const IniFile file = IniFile::Parse(bytes);
    const IniFile again = IniFile::Parse(file.Serialize());
    EXPECT_EQ(again.Serialize(), file.Serialize());
    for (const auto& section : file.Sections())
      for (const auto& entry : section.entries) {
        file.ReadInteger(section.name, entry.key, 0);
        file.ReadDecimal(section.name, entry.key, 0, ',');
      }
  }
}

}  // namespace
}  // namespace qht
