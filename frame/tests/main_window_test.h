#pragma once
// The fixture every window test shares, whatever feature it tests: the main
// window over a program folder whose database holds the contacts (and side
// rows) a test needs, with scripted dialogs and desktop. Keys go where the
// keyboard would send them: to the focused control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/alphabet_tabs.h"
#include "app/database_set.h"
#include "app/fake_dialogs.h"
#include "app/set_rows_for_tests.h"
#include "app/shell/fake_shell.h"
#include "app/tests/test_program_folder.h"
#include "app/tests/typing.h"
#include "frame/main_form.h"
#include "register/contact_register.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MainWindowTest : public testing::Test {
 protected:
  std::string Database() const { return DefaultDatabasePath(folder_.Path()); }
  std::string SideTable(std::string (*path_of)(std::string_view)) const { return path_of(BasePath(Database())); }

  // Writes the contacts into the database, then opens the window on it.
  void Start(const std::vector<Row>& contacts) {
    WriteRows(Database(), TableRole::Contacts, contacts);
    form_.show();
    QApplication::setActiveWindow(&form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    QTRY_VERIFY(form_.FirstActivationDone());
    dialogs_.calls.clear();
  }

  void Press(Qt::Key key) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &form_, key);
  }
  // Types into the focused box, replacing what it holds.
  void TypeOver(const QString& text) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    TypeText(QApplication::focusWidget(), text);
  }
  void FocusAndTypeOver(QWidget* box, const QString& text) {
    box->setFocus();
    TypeOver(text);
  }

  std::string Current(const char* field) { return Cp1250ToUtf8(state_.tables.T1.FieldByName(field).AsString()); }
  std::vector<std::string> ContactsOnDisk(const std::string& field = "Nev") {
    return Column(ReadRows(Database(), {field}), field);
  }
  QStringList Asked(const QString& what) const {
    QStringList texts;
    for (const FakeDialogs::Call& call : dialogs_.calls)
      if (call.what == what) texts << call.text;
    return texts;
  }

  TestProgramFolder folder_;
  FakeDialogs dialogs_;
  FakeShell shell_;
  ProgramState state_{shell_, dialogs_, folder_.Path()};
  TMainForm form_{state_};
  ContactRegister& register_ = form_.Register();
};

}  // namespace qht
