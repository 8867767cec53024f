/*
 * Wraps the export file choice in a check against overwriting the open database set. Both
 * functions build the set's four files from state.database_path and ask LandsOnTable.
 * ChooseOutputFile keeps reopening the save dialog until the user cancels or picks a name that
 * lands on no table. MayWriteOutput checks an already-fixed path once, and reports the refusal
 * through the same message.
 */
#include "app/output_file_dialog.h"

#include "app/output_guard.h"

namespace qht {
namespace {

bool LandsOnOpenSetOrTable(ProgramState& state, FileSystem& files, const std::string& out) {
  return LandsOnTable(files, out, DatabaseSetFiles(state.database_path));
}

}  // namespace

std::optional<std::string> ChooseOutputFile(ProgramState& state, FileSystem& files, const FileDialogRequest& request) {
  // The loop ends only on a cancel, which returns nothing, or on a name that lands on no table.
  for (;;) {
    const std::optional<QString> chosen = state.dialogs.SaveFileName(request);
    if (!chosen) return std::nullopt;
    const std::string path = chosen->toStdString();
    if (!LandsOnOpenSetOrTable(state, files, path)) return path;
    // After the message the dialog opens again with the same request.
    state.dialogs.Uzenet(QStringLiteral("Hiba"),
                         QString::fromStdString(OutputOverTableText(path)) + QStringLiteral("\rAdjon meg más nevet!"),
                         'H');
  }
}

bool MayWriteOutput(ProgramState& state, FileSystem& files, const std::string& out) {
  if (!LandsOnOpenSetOrTable(state, files, out)) return true;
  state.dialogs.Uzenet(QStringLiteral("Hiba"), QString::fromStdString(OutputOverTableText(out)), 'H');
  return false;
}

}  // namespace qht
