#pragma once
// A path the user chose, as a text field of a table can keep it.
#include <QString>
#include <optional>
#include <string>

namespace qht {

class Dialogs;
class TField;

// `text` (a chosen file's name, folder or full path) as Windows-1250 bytes
// that fit `field` whole. A text the code page cannot hold, or one longer than
// the field, would be stored as another path; then the user is told through
// `dialogs` that the file `path` cannot be kept, and nothing is returned.
std::optional<std::string> StorablePath(Dialogs& dialogs, const QString& text, TField& field, const QString& path);

}  // namespace qht
