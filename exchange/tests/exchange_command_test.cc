// qhtable's address book commands run as a user would run them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/database_set.h"
#include "exchange/picture_data.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"
#include "tables/test_folder.h"

namespace qht {
namespace {

namespace fs = std::filesystem;

// These bytes are saved as the contact's photo, and the start of their base64 must appear again in
// the 3.0 export.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xDB", 4) + std::string(80, '\x21') + "\xFF\xD9";

class ExchangeCommandTest : public testing::Test {
 protected:
  // Creates an empty contacts table, and an empty photo table at the path derived from it, each
  // with the fields of its role. Every command therefore finds both files.
  void SetUp() override {
    for (const auto& [path, role] : {std::pair{Database(), TableRole::Contacts},
                                     std::pair{PhotoTablePath(BasePath(Database())), TableRole::Photos}}) {
      TQhTable table;
      table.FieldDefs = FieldDefinitions(TableFields(role));
      table.Open();
      table.SaveToFile(path);
    }
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Database() const { return Path("cimek.qh"); }

  // The exit status; what the tool printed is in `out_` and `err_`.
  int Run(const std::vector<std::string>& args) {
    // Each argument is wrapped in single quotes for the shell. The tool's output goes to files in
    // the folder, which are read back after the run.
    std::string command = QHTABLE_PATH;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + Path("out") + "' 2>'" + Path("err") + "'";
    const int raw = std::system(command.c_str());
    out_ = ReadAll(Path("out"));
    err_ = ReadAll(Path("err"));
    // Returns -1 when the tool did not exit normally, for example when a signal ended it.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // Lists Nev of each row in table order, converted from Windows-1250 to UTF-8.
  std::vector<std::string> Names() const {
    TQhTable table;
    table.SetTableName(Database());
    table.Open();
    std::vector<std::string> names;
    for (table.First(); !table.Eof(); table.Next()) names.push_back(Cp1250ToUtf8(table.FieldByName("Nev").AsString()));
    return names;
  }

  // dir_ is a reference into folder_, so folder_ must stay declared first in order to be built
  // before it.
  TestFolder folder_{"qht_exchange_cli"};
  const fs::path& dir_ = folder_.path();
  std::string out_, err_;
};

// 王 is not in Windows-1250, so it is stored as "?" and listed in the summary, and the photo goes
// into cimek_Fotok beside cimek.qh. When the exported CSV is imported again, it matches the one
// contact, so 0 are read and 1 is skipped.
TEST_F(ExchangeCommandTest, ImportsAVCardAndExportsItAgainWithThePhoto) {
  const std::string vcf = Path("be.vcf");
  std::ofstream(vcf, std::ios::binary) << "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Kínai 王\r\nPHOTO:data:image/jpeg;base64,"
                                       << EncodeBase64(kJpeg) << "\r\nEND:VCARD\r\n";
  ASSERT_EQ(Run({"vcard-import", Database(), vcf}), 0) << err_;
  EXPECT_EQ(Names(), std::vector<std::string>{"Kínai ?"});
  EXPECT_EQ(out_,
            "1 névjegy beolvasva, 1 módosítással.\n"
            "A Windows-1250 kódlapban nem szereplő karakterek helyére a legközelebbi betű került, ha nincs ilyen, \"?\"; "
            "a mezőjébe nem férő szöveg levágva, teljes alakja a megjegyzésben:\n"
            "• Kínai 王 — Név: 王 (U+738B) → ?\n"
            "1 fénykép a(z) " + Path("cimek_Fotok/") + " mappába mentve.\n");

  ASSERT_EQ(Run({"vcard-export", Database(), Path("ki.vcf"), "--3.0"}), 0) << err_;
  const std::string written = ReadAll(Path("ki.vcf"));
  EXPECT_NE(written.find("VERSION:3.0\r\nFN:Kínai ?\r\n"), std::string::npos);
  EXPECT_NE(written.find("PHOTO;ENCODING=b;TYPE=JPEG:" + EncodeBase64(kJpeg).substr(0, 40)), std::string::npos);

  ASSERT_EQ(Run({"csv-export", Database(), Path("ki.csv")}), 0) << err_;
  // The contact comes back as the one the register holds, which is not added twice.
  ASSERT_EQ(Run({"csv-import", Database(), Path("ki.csv")}), 0) << err_;
  EXPECT_EQ(Names(), (std::vector<std::string>{"Kínai ?"}));
  EXPECT_EQ(out_,
            "0 névjegy beolvasva, 0 módosítással.\n"
            "1 névjegy kimaradt, mert már szerepel a nyilvántartásban (azonos név és telefonszám vagy e-mail cím).\n");
}

// The tool exits with 1 for a file of the wrong kind and with 2 when the file argument is missing.
// In each case the table stays empty.
TEST_F(ExchangeCommandTest, RefusesAFileOfAnotherKindAndChangesNothing) {
  const std::string csv = Path("lista.csv");
  std::ofstream(csv) << "alma,körte\r\n1,2\r\n";
  EXPECT_EQ(Run({"csv-import", Database(), csv}), 1);
  EXPECT_EQ(err_, csv + ": the first row names no column of an address book\n");
  EXPECT_EQ(Run({"vcard-import", Database(), csv}), 1);
  EXPECT_EQ(err_, csv + ": not a vCard file\n");
  EXPECT_EQ(Run({"vcard-import", Database()}), 2);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace qht
