// Every writer of the command-line tools refuses to put its output over a
// table, whatever name leads to it, and leaves the table as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/database_set.h"
#include "tables/qh_table.h"
#include "tables/test_folder.h"
#include "tools/command_test_support.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

Outcome RunTool(const TestFolder& folder, const std::string& tool, const std::vector<std::string>& args) {
  std::string command = ShellQuoted(tool);
  for (const std::string& arg : args) command.append(" ").append(ShellQuoted(arg));
  command += " >" + ShellQuoted(folder.Path("out.txt")) + " 2>" + ShellQuoted(folder.Path("err.txt"));
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(folder.Path("out.txt")), ReadAll(folder.Path("err.txt"))};
}

TEST(OutputOverTableTest, NoWriterReplacesATableThroughAnyName) {
  TestFolder folder("qht_output_over_table");
  const std::string db = folder.Path("Ugyfelek.qh");
  {
    TQhTable contacts;
    contacts.FieldDefs = FieldDefinitions(TableFields(TableRole::Contacts));
    contacts.Open();
    contacts.AppendRecord({});
    contacts.SaveToFile(db);
    TQhTable photos;
    photos.FieldDefs = FieldDefinitions(TableFields(TableRole::Photos));
    photos.Open();
    // The contacts file holds one empty record and the photo file none. Ugyfelek_Foto.qh is the
    // photo side file of the Ugyfelek set, so writing over it means writing over a table of the
    // set.
    photos.SaveToFile(folder.Path("Ugyfelek_Foto.qh"));
  }
  // link.vcf leads to the database under a name that does not look like a table. other.qh is a
  // copy outside the set, so it is a table only by what it is.
  fs::create_symlink(db, folder.Path("link.vcf"));
  fs::copy_file(db, folder.Path("other.qh"));
  const std::string db_bytes = ReadAll(db);
  const std::string photo_bytes = ReadAll(folder.Path("Ugyfelek_Foto.qh"));

  const struct {
    const char* tool;
    // Each writer is given only the words before its output; the loop adds each target as the last
    // argument.
    std::vector<std::string> words;  // the output follows
  } writers[] = {
      {QHTABLE_PATH, {"xls", db}},
      {QHTABLE_PATH, {"xlsx", db}},
      {QHTABLE_PATH, {"vcard-export", db}},
      {QHTABLE_PATH, {"csv-export", db}},
      {QHTLABELS_PATH, {db}},
  };
  // Each of the four targets is tried with each of the five writers, which makes twenty runs.
  for (const std::string& out : {db, folder.Path("link.vcf"), folder.Path("Ugyfelek_Foto.qh"), folder.Path("other.qh")})
    for (const auto& writer : writers) {
      std::vector<std::string> args = writer.words;
      args.push_back(out);
      const Outcome outcome = RunTool(folder, writer.tool, args);
      // Status 1 is a refusal, not 2, which would mean the command line was wrong.
      EXPECT_EQ(outcome.status, 1) << args[0] << " over " << out;
      EXPECT_NE(outcome.err.find("is a table file"), std::string::npos) << outcome.err;
    }
  // After all the runs, every table keeps its bytes and the link is still a link, not a file
  // written in its place.
  EXPECT_EQ(ReadAll(db), db_bytes);
  EXPECT_EQ(ReadAll(folder.Path("other.qh")), db_bytes);
  EXPECT_EQ(ReadAll(folder.Path("Ugyfelek_Foto.qh")), photo_bytes);
  EXPECT_TRUE(fs::is_symlink(folder.Path("link.vcf")));
}

}  // namespace
}  // namespace qht
