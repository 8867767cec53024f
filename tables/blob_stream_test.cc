/*
 * Tests the blob stream against a one-record table: what a stream reads and stores in each mode,
 * what a write leaves in the saved file, when a writing stream is refused, and where an error
 * raised while storing ends up.
 */
#include "tables/blob_stream.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tables/application_error.h"
#include "tables/coding.h"
#include "tables/test_tables.h"

namespace qht {
namespace {

using testing::OpenWith;

std::string Text(const TQhBlobStream& stream) { return std::string(stream.Bytes()); }

// The stream is freed when this function returns, so its destructor has stored the text before the
// caller looks at the field. Seeking to the end makes a read-write stream append rather than
// overwrite.
void WriteText(TField& field, TBlobStreamMode mode, std::string_view text) {
  TQhBlobStream stream(field, mode);
  stream.Seek(0, TSeekOrigin::soEnd);
  stream.Write(text.data(), text.size());
}

class BlobStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture holds one record, with Azon 1 and a memo that was never set, and the table is in
    // browse mode.
    OpenWith(t_, {{"Azon", TFieldType::ftInteger, 0}, {"Megjegyzes", TFieldType::ftMemo, 0}}, {{"1"}});
  }
  TField& Memo() { return t_.FieldByName("Megjegyzes"); }

  TQhTable t_{"P1"};
};

TEST_F(BlobStreamTest, AMemoNeverSetReadsAsAnEmptyStream) {
  TQhBlobStream stream(Memo(), TBlobStreamMode::bmRead);
  char byte;
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Read(&byte, 1), 0u);
  EXPECT_FALSE(stream.Modified());
}

TEST_F(BlobStreamTest, WhatIsWrittenBecomesTheValueWhenTheStreamIsFreed) {
  t_.Edit();
  WriteText(Memo(), TBlobStreamMode::bmWrite, "els\xF5 sor");
  EXPECT_EQ(Memo().AsString(), "els\xF5 sor");
  WriteText(Memo(), TBlobStreamMode::bmReadWrite, "\r\nm\xE1sodik");
  EXPECT_EQ(Memo().AsString(), "els\xF5 sor\r\nm\xE1sodik") << "read-write starts with the value";
  WriteText(Memo(), TBlobStreamMode::bmWrite, "csak ez");
  EXPECT_EQ(Memo().AsString(), "csak ez") << "write starts empty";
  t_.Post();

  TQhBlobStream reader(Memo(), TBlobStreamMode::bmRead);
  char buffer[4];
  // "csak ez" is 7 bytes, so seeking 2 back from the end puts the position at 5, and a 4-byte read
  // returns only the 2 remaining bytes.
  reader.Seek(-2, TSeekOrigin::soEnd);
  ASSERT_EQ(reader.Read(buffer, sizeof buffer), 2u);
  EXPECT_EQ(std::string(buffer, 2), "ez");
  EXPECT_EQ(reader.Position(), reader.Size());
}

TEST_F(BlobStreamTest, AnEmptyWriteLeavesTheMemoNullAndStoresLengthZero) {
  t_.Edit();
  WriteText(Memo(), TBlobStreamMode::bmWrite, "valami");
  t_.Post();
  t_.Edit();
  // An empty write still counts as modified, so the destructor stores an empty value, which the
  // memo then reads as null.
  WriteText(Memo(), TBlobStreamMode::bmWrite, "");
  t_.Post();
  EXPECT_TRUE(Memo().IsNull());

  const std::string path = ::testing::TempDir() + "qht_blob_stream_empty.qh";
  t_.SaveToFile(path);
  std::ifstream in(path, std::ios::binary);
  const std::string image{std::istreambuf_iterator<char>(in), {}};
  std::remove(path.c_str());
  const std::size_t first_record = 17 + DecodeFixed32(image.data() + 13);
  ASSERT_EQ(image.size(), first_record + 2 + 4) << "two length bytes and the Azon";
  EXPECT_EQ(image[first_record], 4);
  EXPECT_EQ(image[first_record + 1], 0) << "no memo stored";
}

TEST_F(BlobStreamTest, AWritingStreamIsRefusedAtABadMoment) {
  const auto message_of = [&](TBlobStreamMode mode) -> std::string {
    try {
      TQhBlobStream stream(Memo(), mode);
    } catch (const EDatabaseError& e) {
      return e.what();
    }
    return "";
  };
  // In browse mode with a current record, both writing modes are refused with the mode message,
  // while a reading stream is made without complaint.
  EXPECT_EQ(message_of(TBlobStreamMode::bmWrite), "P1: Table is not in edit or insert mode");
  EXPECT_EQ(message_of(TBlobStreamMode::bmReadWrite), "P1: Table is not in edit or insert mode");
  EXPECT_EQ(message_of(TBlobStreamMode::bmRead), "");
  t_.Edit();
  Memo().ReadOnly = true;
  // The message shows the display name, not the field name, and the read-only check runs even in
  // edit mode.
  Memo().DisplayName = "Megjegyz\xE9s";
  EXPECT_EQ(message_of(TBlobStreamMode::bmWrite), "P1: Field 'Megjegyz\xE9s' is read only!");
  EXPECT_EQ(message_of(TBlobStreamMode::bmRead), "");
}

TEST_F(BlobStreamTest, WithoutACurrentRecordTheStreamStartsEmptyWithoutChecks) {
  t_.EmptyTable();
  // After EmptyTable, browse mode has no current record, so even a write stream is made without
  // any check and stays unmodified.
  TQhBlobStream stream(Memo(), TBlobStreamMode::bmWrite);
  EXPECT_FALSE(stream.Modified());
}

TEST_F(BlobStreamTest, AMemoSetWhileInsertingIntoAnEmptyTableReadsBack) {
  t_.EmptyTable();
  // Append puts the table in insert mode, which counts as having a current record even though the
  // view is empty.
  t_.Append();
  WriteText(Memo(), TBlobStreamMode::bmWrite, "uj");
  TQhBlobStream reader(Memo(), TBlobStreamMode::bmRead);
  EXPECT_EQ(Text(reader), "uj");
}

TEST_F(BlobStreamTest, AnErrorWhileStoringGoesToTheApplicationsHandler) {
  std::vector<std::string> shown;
  SetApplicationErrorHandler([&](const std::exception& e) { shown.push_back(e.what()); });
  t_.Edit();
  {
    TQhBlobStream stream(Memo(), TBlobStreamMode::bmWrite);
    stream.Write("x", 1);
    // Cancel leaves edit mode while the stream is still alive, so SetAsBytes in the destructor
    // raises the mode error, which goes to the handler instead of escaping.
    t_.Cancel();
  }
  // Resetting the handler keeps later code from pushing onto this vector after it is gone.
  SetApplicationErrorHandler(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"P1: Table is not in edit or insert mode"});
  EXPECT_TRUE(Memo().IsNull());
}

}  // namespace
}  // namespace qht
