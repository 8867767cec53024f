#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/shell/qt_shell.h"

namespace qht {
namespace {

using namespace std::chrono_literals;

// Stand-ins for the desktop's opener: scripts that note their arguments in
// the file "arguments" beside them and then end as the test tells them.
class OpenItemTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString WriteOpener(const QString& ending) {
    const QString path = dir_.filePath(QStringLiteral("opener"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"${0%/*}/arguments\"\n" + ending.toUtf8() + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }

  // The argument count, then each argument; empty when the opener never ran.
  QStringList Arguments() const {
    QFile file(dir_.filePath(QStringLiteral("arguments")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  QString InDir(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  QTemporaryDir dir_;
};

// Generous, so that a slow machine never turns a quick answer into "still running".
constexpr std::chrono::milliseconds kAnswerWait = 60s;

TEST_F(OpenItemTest, TheOpenersExitStatusIsTheOutcome) {
  struct Case {
    const char* ending;  // nullptr: there is no opener at all
    bool opened;
  };
  const Case cases[] = {
      {"exit 0", true},
      {"exit 3", false},  // no program for the item
      {"exit 4", false},  // the item could not be opened
      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending ? c.ending : "no opener");
    const QString opener = c.ending ? WriteOpener(QString::fromUtf8(c.ending)) : InDir("nincs-ilyen-program");
    QtShell shell("null", {opener, kAnswerWait});
    EXPECT_EQ(shell.OpenItem(QStringLiteral("skype:+36%2030%20123%204567?call"), ShowMode::Show), c.opened);
  }
}

TEST_F(OpenItemTest, TheItemIsTheOpenersOneArgument) {
  struct Case {
    const char* item;
    const char* argument;  // nullptr: refused before any opener runs
  };
  const Case cases[] = {
      {"skype:+36%2030%20123%204567?call", "skype:+36%2030%20123%204567?call"},
      {"mailto:kiss.anna@pelda.hu?cc=b@pelda.hu", "mailto:kiss.anna@pelda.hu?cc=b@pelda.hu"},
      {"www.pelda.hu", "http://www.pelda.hu"},
      {"/home/anna/levél $(touch x); rm -rf ~.txt", "/home/anna/levél $(touch x); rm -rf ~.txt"},
      {"javascript:alert(1)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QFile::remove(InDir("arguments"));
    QtShell shell("null", {WriteOpener(QStringLiteral("exit 0")), kAnswerWait});
    EXPECT_EQ(shell.OpenItem(QString::fromUtf8(c.item), ShowMode::Maximized), c.argument != nullptr);
    const QStringList expected =
        c.argument ? QStringList{QStringLiteral("1"), QString::fromUtf8(c.argument)} : QStringList{};
    EXPECT_EQ(Arguments(), expected);
  }
}

TEST_F(OpenItemTest, AFileWhoseNameEndsInABlankIsOpenedAndNotItsTrimmedNamesake) {
  for (const char* name : {"level.txt ", "level.txt"}) {
    QFile file(InDir(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QtShell shell("null", {WriteOpener(QStringLiteral("exit 0")), kAnswerWait});
  EXPECT_TRUE(shell.OpenItem(InDir("level.txt "), ShowMode::Normal));
  EXPECT_EQ(Arguments(), (QStringList{QStringLiteral("1"), InDir("level.txt ")}));
}

TEST_F(OpenItemTest, AnOpenerStillRunningHasTakenTheItemAndRunsOn) {
  const QString opener =
      WriteOpener(QStringLiteral("while [ ! -e \"${0%/*}/go\" ]; do sleep 0.05; done\ntouch \"${0%/*}/ended\""));
  QtShell shell("null", {opener, 50ms});
  EXPECT_TRUE(shell.OpenItem(QStringLiteral("www.pelda.hu"), ShowMode::Maximized));

  QFile go(InDir("go"));
  ASSERT_TRUE(go.open(QIODevice::WriteOnly));
  go.close();
  const QDeadlineTimer deadline(60s);
  while (!QFile::exists(InDir("ended")) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_TRUE(QFile::exists(InDir("ended")));
}

}  // namespace
}  // namespace qht
