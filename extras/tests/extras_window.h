#pragma once
// The main window with its photo and collector windows, over a program folder
// that also holds the files a test attaches.
#include <QFile>
#include <filesystem>

#include "extras/email_gyujto_form.h"
#include "extras/fenykep_form.h"
#include "frame/tests/main_window_test.h"

namespace qht {

class ExtrasWindowTest : public MainWindowTest {
 protected:
  ExtrasWindowTest() { form_.SetSecondaryWindows({.fenykep = &photo_window_, .email_gyujto = &collector_window_}); }

  // A folder of the test, made when first named (no closing separator).
  std::string Folder(const std::string& name) const {
    const std::string path = folder_.File(name);
    std::filesystem::create_directories(path);
    return path;
  }
  std::string ProgramFolder() const { return folder_.Path().substr(0, folder_.Path().size() - 1); }
  // A file with some bytes in it; its full path.
  std::string MakeFile(const std::string& folder, const std::string& name, const QByteArray& bytes = "x") const {
    const std::string path = folder + "/" + name;
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
  }
  void WriteAttachments(const std::vector<Row>& rows) {
    WriteRows(SideTable(AttachmentTablePath), TableRole::Attachments, rows);
  }
  std::vector<Row> AttachmentsOnDisk() {
    return ReadRows(SideTable(AttachmentTablePath), {"Azon", "FileName", "FileDir"});
  }
  void WritePhotos(const std::vector<Row>& rows) { WriteRows(SideTable(PhotoTablePath), TableRole::Photos, rows); }
  std::vector<Row> PhotosOnDisk() { return ReadRows(SideTable(PhotoTablePath), {"Azonosito", "Foto"}); }
  void GoTo(int azon) { ASSERT_TRUE(state_.tables.T1.Locate("Azon", std::to_string(azon), 0)); }

  TFenykepForm photo_window_{state_};
  TEmailGyujtoForm collector_window_{state_};
};

}  // namespace qht
