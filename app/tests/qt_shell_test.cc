/*
 * Checks the shell helpers. UrlForItem turns an item's text into a URL or refuses it, and
 * AutostartEntryText writes a desktop entry whose Exec line is quoted and escaped. QtShell writes,
 * finds and deletes that entry in the autostart folder; other tests cover opacity, file icons and
 * a missing sound. The autostart fixture points XDG_CONFIG_HOME at a temporary folder and restores
 * the previous value afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "app/shell/qt_shell.h"

namespace qht {
namespace {

TEST(UrlForItem, AddressesKeepTheirSchemeAndPathsBecomeFiles) {
  struct Case {
    const char* item;
    const char* url;  // nullptr: refused
  };
  const Case cases[] = {
      {"mailto:kiss.anna@pelda.hu", "mailto:kiss.anna@pelda.hu"},
      {"MAILTO:kiss.anna@pelda.hu", "mailto:kiss.anna@pelda.hu"},
      {"skype:kiss.anna?call", "skype:kiss.anna?call"},
      {"https://pelda.hu/keres?q=kov", "https://pelda.hu/keres?q=kov"},
      {"www.pelda.hu", "http://www.pelda.hu"},
      {"/home/anna/levél.txt", "file:///home/anna/levél.txt"},
      // A text that looks like a command is only ever a file name.
      {"/bin/rm -rf ~", "file:///bin/rm -rf ~"},
      {"javascript:alert(1)", nullptr},
      {"smb://gep/megosztas", nullptr},
      {"", nullptr},
      {"   ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const auto url = UrlForItem(QString::fromUtf8(c.item));
    if (c.url == nullptr) {
      EXPECT_FALSE(url.has_value());
    } else {
      ASSERT_TRUE(url.has_value());
      EXPECT_EQ(url->toString(), QString::fromUtf8(c.url));
    }
  }
}

TEST(UrlForItem, ARelativeNameIsAFileOfTheCurrentFolder) {
  // A leading dash stays part of the name and is resolved against the current folder, not read as
  // an option.
  const auto url = UrlForItem(QStringLiteral("-n jegyzet.txt"));
  ASSERT_TRUE(url.has_value());
  EXPECT_TRUE(url->isLocalFile());
  EXPECT_EQ(url->toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("-n jegyzet.txt")));
}

TEST(AutostartEntry, ExecQuotesWhatTheDesktopWouldSplitOrExpand) {
  struct Case {
    const char* program;
    const char* exec;
  };
  // A path with a space or a dollar is wrapped in double quotes, and inside them each dollar is
  // preceded by two backslashes (the C++ literal doubles every one). A percent is doubled without
  // quoting.
  const Case cases[] = {
      {"/opt/qht/qht", "Exec=/opt/qht/qht\n"},
      {"/home/anna/Hívó tár/qht", "Exec=\"/home/anna/Hívó tár/qht\"\n"},
      {"/opt/a$b/qht", "Exec=\"/opt/a\\\\$b/qht\"\n"},
      {"/opt/100%/qht", "Exec=/opt/100%%/qht\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const QString text = AutostartEntryText(QStringLiteral("QHT-Hívótár"), QString::fromUtf8(c.program));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=QHT-Hívótár\n")));
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.exec))) << text.toStdString();
  }
}

class AutostartTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    // Saved before it is overwritten so that TearDown can restore it; an empty saved value is
    // restored as unset.
    saved_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  }
  void TearDown() override {
    if (saved_.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", saved_);
    }
  }
  QTemporaryDir config_;
  QByteArray saved_;
  QtShell shell_;
};

TEST_F(AutostartTest, WriteAskDelete) {
  const QString name = QStringLiteral("QHT-Hívótár");
  EXPECT_FALSE(shell_.AutostartExists(name));
  ASSERT_TRUE(shell_.WriteAutostart(name, QStringLiteral("/opt/qht/qht")));
  // The entry is the given name plus .desktop inside the autostart folder under the configured
  // home.
  QFile entry(config_.path() + QStringLiteral("/autostart/QHT-Hívótár.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(entry.readAll()), AutostartEntryText(name, QStringLiteral("/opt/qht/qht")));
  EXPECT_TRUE(shell_.AutostartExists(name));
  // A prefix of an existing name does not count as existing.
  EXPECT_FALSE(shell_.AutostartExists(QStringLiteral("QHT")));
  shell_.DeleteAutostart(name);
  EXPECT_FALSE(shell_.AutostartExists(name));
  // The second delete finds nothing and must still pass quietly.
  shell_.DeleteAutostart(name);  // deleting what is not there is quiet
}

TEST_F(AutostartTest, ANameCannotLeaveTheAutostartFolder) {
  // A name containing .. is refused, and nothing is written into the folder above.
  EXPECT_FALSE(shell_.WriteAutostart(QStringLiteral("../QHT"), QStringLiteral("/opt/qht/qht")));
  EXPECT_FALSE(QFile::exists(config_.path() + QStringLiteral("/QHT.desktop")));
}

TEST(AutostartFolder, FallsBackToTheHomeConfigFolder) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME unset, or set to a relative path, the folder is .config/autostart in the
  // home folder.
  EXPECT_EQ(AutostartFolder(), QDir::homePath() + QStringLiteral("/.config/autostart"));
  qputenv("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(AutostartFolder(), QDir::homePath() + QStringLiteral("/.config/autostart"));
  if (!saved.isEmpty()) {
    qputenv("XDG_CONFIG_HOME", saved);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
}

TEST(QtShell, OpacityLevelsMapOntoTheWindow) {
  QtShell shell;
  QWidget window;
  // Opacity is given on a 0 to 255 scale: 255 maps to 1.0, 0 to 0.0, and 400 is clamped to 1.0.
  shell.SetWindowOpacity(&window, 255);
  EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
  shell.SetWindowOpacity(&window, 0);
  EXPECT_DOUBLE_EQ(window.windowOpacity(), 0.0);
  shell.SetWindowOpacity(&window, 400);
  EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

TEST(QtShell, AFileHasAnIcon) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("levél.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("szia\n");
  file.close();
  QtShell shell;
  EXPECT_FALSE(shell.FileIcon(file.fileName()).isNull());
}

TEST(QtShell, AMissingWaveIsSilent) {
  // Passes if PlayWave returns on a file that does not exist without throwing or crashing.
  QtShell shell("null");
  shell.PlayWave(QStringLiteral("/nincs/ilyen/hang.wav"));
}

}  // namespace
}  // namespace qht
