#pragma once
// The save dialog of an export: asked again for as long as the chosen name
// leads to a table, which an export would destroy.
#include <optional>
#include <string>

#include "app/dialogs.h"
#include "app/program_state.h"

namespace qht {

// The chosen file as the file system names it (UTF-8), or nothing when the user cancels.
std::optional<std::string> ChooseOutputFile(ProgramState& state, FileSystem& files, const FileDialogRequest& request);

// False, having said why, when `out` would land on a table; for exports whose name is not asked.
bool MayWriteOutput(ProgramState& state, FileSystem& files, const std::string& out);

}  // namespace qht
