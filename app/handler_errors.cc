/*
 * Builds the file error box from DescribeFileError's sentence, any extra text after a carriage
 * return, and the engine's words as details.
 */
#include "app/handler_errors.h"

namespace qht {

void ShowFileError(Dialogs& dialogs, std::string_view path, std::string_view engine_message, const QString& more) {
  const FileErrorText text = DescribeFileError(path, engine_message);
  QString shown = QString::fromStdString(text.sentence);
  if (!more.isEmpty()) shown += QLatin1Char('\r') + more;
  dialogs.MessageWithDetails(QStringLiteral("Hiba"), shown, QString::fromStdString(text.details), 'H');
}

}  // namespace qht
