/*
 * Implements Shell for a Linux desktop. Items are checked by UrlForItem and passed as the only
 * argument to an external opener process, by default xdg-open, whose exit status decides success.
 * Autostart entries are desktop files written atomically with QSaveFile into the XDG autostart
 * folder under names that cannot leave it. Icons come from the MIME type's theme icon, wave files
 * are played synchronously through the ALSA player, and the date and time come from the system
 * clock.
 */
#include "app/shell/qt_shell.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "app/shell/alsa_wave_player.h"

namespace qht {
namespace {

// Compared in lower case, so "MAILTO:" passes. Any other scheme, such as javascript:, makes
// UrlForItem refuse the item.
bool IsHandedOutScheme(const QString& scheme) {
  static const QStringList kSchemes = {QStringLiteral("http"),  QStringLiteral("https"), QStringLiteral("ftp"),
                                       QStringLiteral("mailto"), QStringLiteral("skype"), QStringLiteral("callto"),
                                       QStringLiteral("tel"),    QStringLiteral("file")};
  return kSchemes.contains(scheme.toLower());
}

// A desktop entry's Exec key: the argument quoted when it needs it, then the
// string escapes of the entry file itself.
QString ExecValue(const QString& program) {
  static const QRegularExpression kNeedsQuoting(QStringLiteral("[\\s\"'\\\\><~|&;$*?#()`]"));
  QString argument = program;
  if (argument.contains(kNeedsQuoting)) {
    QString quoted;
    for (const QChar c : argument) {
      if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
      quoted += c;
    }
    argument = u'"' + quoted + u'"';
  }
  // Doubling % keeps the opener from expanding field codes such as %f.
  argument.replace(u'%', QStringLiteral("%%"));
  argument.replace(u'\\', QStringLiteral("\\\\"));
  return argument;
}

// Value names are the program's own; one with a folder separator could point
// outside the autostart folder and is not used.
std::optional<QString> AutostartPath(const QString& name) {
  // Rejects empty names, names containing '/', and the names "." and "..".
  if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") return std::nullopt;
  return AutostartFolder() + u'/' + name + QStringLiteral(".desktop");
}

// A file goes as its path; an address fully encoded, as the opener passes it on.
QString OpenerArgument(const QUrl& url) {
  // A local file is passed as a plain path, so spaces and accented letters arrive as written.
  return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}

}  // namespace

std::optional<QUrl> UrlForItem(const QString& item) {
  // A file's name may begin or end in a blank; trimmed, it would name another file.
  if (QDir::isAbsolutePath(item) && QFileInfo::exists(item)) return QUrl::fromLocalFile(item);
  // Trimming happens only after the existing-file check above.
  const QString text = item.trimmed();
  if (text.isEmpty()) return std::nullopt;
  // A scheme needs at least two characters, so a drive-letter text like "C:x" is not a scheme and
  // becomes a file path.
  static const QRegularExpression kScheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
  if (const auto match = kScheme.match(text); match.hasMatch()) {
    if (!IsHandedOutScheme(match.captured(1))) return std::nullopt;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) return std::nullopt;
    return url;
  }
  if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
    const QUrl url(QStringLiteral("http://") + text, QUrl::TolerantMode);
    if (!url.isValid()) return std::nullopt;
    return url;
  }
  // Any other text, even one that looks like a command, is resolved against the working folder as
  // a file path.
  return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

QString AutostartFolder() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG convention requires.
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/autostart");
}

QString AutostartEntryText(const QString& name, const QString& program) {
  QString single_line_name = name;
  // Line breaks would start new keys in the entry, so they become blanks.
  single_line_name.replace(u'\n', u' ').replace(u'\r', u' ');
  return QStringLiteral("[Desktop Entry]\nType=Application\nName=") + single_line_name +
         QStringLiteral("\nExec=") + ExecValue(program) + QStringLiteral("\nTerminal=false\n");
}

bool QtShell::OpenItem(const QString& item, ShowMode) {
  // The desktop decides how the started program's window appears.
  const auto url = UrlForItem(item);
  if (!url) return false;
  // The item is passed as an argument list, not through a shell. Stdin is the null device, and
  // output goes to this program's own channels.
  auto opener = std::make_unique<QProcess>();
  opener->setProgram(opener_.program);
  opener->setArguments({OpenerArgument(*url)});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  opener->start();
  // Fails when the program cannot be started, for example when it does not exist.
  if (!opener->waitForStarted()) return false;
  if (!opener->waitForFinished(static_cast<int>(opener_.answer_wait.count()))) {
    // Left to end on its own: deleting it would kill it.
    QProcess* running = opener.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
  }
  // A crash or a non-zero exit code means the item was not opened.
  return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}

QIcon QtShell::FileIcon(const QString& path) {
  // Looks up the icon in three steps: the theme icon for the MIME type, then its generic icon,
  // then Qt's file icon provider.
  const QFileInfo info(path.trimmed());
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) icon = QFileIconProvider().icon(info);
  return icon;
}

QString QtShell::DocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool QtShell::WriteAutostart(const QString& name, const QString& command) {
  const auto path = AutostartPath(name);
  if (!path || !QDir().mkpath(AutostartFolder())) return false;
  // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed write
  // leaves no partial entry. The result is commit's result.
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(AutostartEntryText(name, command).toUtf8());
  return file.commit();
}

bool QtShell::AutostartExists(const QString& name) {
  const auto path = AutostartPath(name);
  return path && QFileInfo::exists(*path);
}

void QtShell::DeleteAutostart(const QString& name) {
  // The result of the removal is ignored.
  if (const auto path = AutostartPath(name)) QFile::remove(*path);
}

// Converts the path to the local file-name encoding. Playback blocks until the sound ends, and its
// failure is ignored.
void QtShell::PlayWave(const QString& path) { PlayWaveFile(QFile::encodeName(path).toStdString(), wave_device_); }

void QtShell::SetWindowOpacity(QWidget* window, int level) {
  // Maps the level from 0..255 to 0..1, for example 128 to about 0.502. Values outside that range
  // are clamped first.
  window->setWindowOpacity(std::clamp(level, 0, 255) / 255.0);
}

QDate QtShell::Today() { return QDate::currentDate(); }
QDateTime QtShell::Now() { return QDateTime::currentDateTime(); }

}  // namespace qht
