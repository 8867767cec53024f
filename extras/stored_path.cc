/*
 * Turns a chosen path into Windows-1250 bytes ready for a table field, refusing through one error
 * message either a character the code page lacks or a result longer than the field; both messages
 * open with the same line naming the file.
 */
#include "extras/stored_path.h"

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "tables/qh_table.h"

namespace qht {

std::optional<std::string> StorablePath(Dialogs& dialogs, const QString& text, TField& field, const QString& path) {
  const QString refused = QStringLiteral("A(z) %1 file nem csatolható.\r").arg(path);
  // Characters are checked before conversion so that the message can name the first one the code
  // page cannot hold.
  if (const auto character = FirstNonCp1250Character(text)) {
    dialogs.Uzenet(QStringLiteral("Hiba"), refused + RefusedCharacterMessage(*character), 'H');
    return std::nullopt;
  }
  std::optional<std::string> bytes = ToCp1250(text);
  // The length compared is that of the encoded bytes, which in this single-byte code page equals
  // the character count; the message names the part by the field: folder, name, or, for any other
  // field, the whole path.
  if (bytes && static_cast<int>(bytes->size()) > field.Size()) {
    // The folder and the name are stored apart; the photo keeps its whole path.
    const QString what = field.FieldName() == "FileDir" ? QStringLiteral("A mappájának útvonala")
                         : field.FieldName() == "FileName" ? QStringLiteral("A neve")
                                                           : QStringLiteral("Az elérési útja");
    dialogs.Uzenet(QStringLiteral("Hiba"),
                   refused + QStringLiteral("%1 túl hosszú: a hívótár legfeljebb %2 karaktert tud tárolni belőle.")
                                 .arg(what)
                                 .arg(field.Size()),
                   'H');
    return std::nullopt;
  }
  return bytes;
}

}  // namespace qht
