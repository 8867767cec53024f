/*
 * Tests TXLSfile by writing into a folder per test. The file is either compared with hex dumps of
 * the expected records, or decoded with the helpers of test_records.h. Each expected record reads
 * as its identifier, its body length and then its body, all little-endian.
 */
#include "export/workbook/xls_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "export/workbook/test_records.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// "09 08 06 00": bytes as they read in a hex dump.
std::string Hex(std::string_view bytes) {
  std::string hex;
  for (unsigned char byte : bytes) {
    char buf[4];
    // Only the first byte has no leading space, which matches how Joined separates parts.
    std::snprintf(buf, sizeof buf, hex.empty() ? "%02X" : " %02X", byte);
    hex += buf;
  }
  return hex;
}

// 09 08 is the identifier and 06 00 the body length. The body holds the version word, the
// worksheet kind 0x0010 and a zero word.
constexpr char kBof[] = "09 08 06 00 00 00 10 00 00 00";
// E2 04 is 1250, little-endian.
constexpr char kCodePage[] = "42 00 02 00 E2 04";
// A body of 8 bytes: a zero start word and a 1000 end word for rows (E8 03), then the same for
// columns with 100 (64 00).
constexpr char kDimensions[] = "00 00 08 00 00 00 E8 03 00 00 64 00";
constexpr char kEof[] = "0A 00 00 00";

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string joined;
  // Joins the parts with single spaces, so constants and record dumps compare as one Hex string.
  for (std::string_view part : parts) joined.append(joined.empty() ? "" : " ").append(part);
  return joined;
}

class XlsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    xls_.FileName = (dir_ / "out.xls").string();
  }

  // A failed write is recorded as a test failure, but the file is still read, so the comparison
  // that follows also reports what is there.
  std::string Written() {
    const FsStatus status = xls_.WriteToFile();
    EXPECT_TRUE(status.ok()) << status.error;
    return ReadWholeFile(xls_.FileName);
  }

  // folder_ must stay declared before dir_, because dir_ refers to folder_'s path.
  TestFolder folder_{"xls_file"};
  const fs::path& dir_ = folder_.path();
  TXLSfile xls_;
};

TEST_F(XlsFileTest, ANewWorkbookHoldsTheBeginningTheCodePageTheDimensionsAndTheEnd) {
  EXPECT_EQ(Hex(Written()), Joined({kBof, kCodePage, kDimensions, kEof}));
}

TEST_F(XlsFileTest, CellsStandInTheOrderQueuedBetweenTheDimensionsAndTheEnd) {
  xls_.AddStrCell(1, 1, "Nev");
  xls_.AddDoubleCell(15, 2, 7);
  // The text cell's length 0B (11) is 2+2+3 for row, column and attributes, then 1 length byte and
  // 3 text bytes. The number cell's length 0F (15) is 2+2+3+8. Its column 15 and row 2 are stored
  // as 0E 00 and 01 00.
  EXPECT_EQ(Hex(Written()), Joined({kBof, kCodePage, kDimensions,
                                    "04 00 0B 00 00 00 00 00 00 00 00 03 4E 65 76",
                                    "03 00 0F 00 01 00 0E 00 00 00 00 00 00 00 00 00 00 1C 40", kEof}));
}

TEST_F(XlsFileTest, ATextOfMoreThan255BytesKeepsItsFirst255) {
  // Digits fill bytes 250 to 259, so the cut at 255 falls inside them and the kept text must end
  // with "01234".
  std::string text(300, 'x');
  text.replace(250, 10, "0123456789");
  xls_.AddStrCell(13, 2, text);
  const std::vector<BiffCell> cells = CellsOf(ReadBiffRecords(Written()));
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].text, text.substr(0, 255));
}

TEST_F(XlsFileTest, TextBytesAreWrittenAsTheyAre) {
  // Bytes above 0x7F must come back unchanged through the length byte and WriteText.
  const std::string windows_1250 = "\xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB\xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB";
  xls_.AddStrCell(1, 2, windows_1250);
  EXPECT_EQ(CellsOf(ReadBiffRecords(Written()))[0].text, windows_1250);
}

TEST_F(XlsFileTest, WritingKeepsTheQueueAndResetDropsTheCells) {
  xls_.AddStrCell(2, 3, "Ceg");
  const std::string first = Written();
  // Writing a second time gives the same bytes, so WriteToFile leaves the queue as it was.
  EXPECT_EQ(Written(), first);
  xls_.Reset();
  EXPECT_EQ(Hex(Written()), Joined({kBof, kCodePage, kDimensions, kEof}));
}

TEST_F(XlsFileTest, WritingReplacesAnExistingFile) {
  // This old file is longer than the workbook. The result equals the records alone, so none of the
  // old tail stays.
  std::ofstream(xls_.FileName, std::ios::binary) << std::string(5000, 'z');
  EXPECT_EQ(Hex(Written()), Joined({kBof, kCodePage, kDimensions, kEof}));
}

// The largest 1-based place (256, 65536) is stored as (255, 65535). One past either limit throws,
// and so does 0.
TEST_F(XlsFileTest, RowsAndColumnsReachTheLimitsOfTheFormatAndNoFurther) {
  xls_.AddStrCell(TXLSfile::kMaxColumns, TXLSfile::kMaxRows, "z");
  const std::vector<BiffCell> cells = CellsOf(ReadBiffRecords(Written()));
  EXPECT_EQ(cells[0].row, 65535);
  EXPECT_EQ(cells[0].column, 255);
  EXPECT_THROW(xls_.AddStrCell(1, TXLSfile::kMaxRows + 1, "z"), std::out_of_range);
  EXPECT_THROW(xls_.AddDoubleCell(TXLSfile::kMaxColumns + 1, 1, 0), std::out_of_range);
  EXPECT_THROW(xls_.AddDoubleCell(0, 1, 0), std::out_of_range);
}

TEST_F(XlsFileTest, AFileThatCannotBeMadeIsReportedByItsName) {
  // The parent folder does not exist, so the file cannot be created.
  xls_.FileName = (dir_ / "no such folder" / "out.xls").string();
  const FsStatus status = xls_.WriteToFile();
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.error.find(xls_.FileName), std::string::npos) << status.error;
}

}  // namespace
}  // namespace qht
