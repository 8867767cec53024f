#pragma once
// The main window over a program folder whose database holds the contacts (and
// side rows) a test needs, with scripted dialogs and desktop. Keys go where
// the keyboard would send them: to the focused control.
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
#include "app/shell/fake_shell.h"
#include "app/tests/test_program_folder.h"
#include "app/tests/typing.h"
#include "frame/main_form.h"
#include "register/contact_register.h"
#include "tables/cp1250.h"
#include "tables/qh_table.h"

namespace qht {

// Field name → value, UTF-8.
using Row = std::map<std::string, std::string>;

inline void WriteRows(const std::string& path, TableRole role, const std::vector<Row>& rows) {
  TQhTable table;
  table.FieldDefs = FieldDefinitions(TableFields(role));
  table.Open();
  for (const Row& row : rows) {
    table.Append();
    for (const auto& [field, value] : row) table.FieldByName(field).SetAsString(*Utf8ToCp1250(value));
    table.Post();
  }
  table.SaveToFile(path);
}

// Every row of the file in its stored order, the named fields only.
inline std::vector<Row> ReadRows(const std::string& path, const std::vector<std::string>& fields) {
  TQhTable table;
  table.SetTableName(path);
  table.Open();
  std::vector<Row> rows;
  for (table.First(); !table.Eof(); table.Next()) {
    Row row;
    for (const std::string& field : fields) row[field] = Cp1250ToUtf8(table.FieldByName(field).AsString());
    rows.push_back(std::move(row));
  }
  return rows;
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> Column(const std::vector<Row>& rows, const std::string& field) {
  std::vector<std::string> values;
  for (const Row& row : rows) values.push_back(row.at(field));
  return values;
}

class RegisterWindowTest : public testing::Test {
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
  DialogsScope scope_{&dialogs_};
  FakeShell shell_;
  ProgramState state_{shell_, dialogs_, folder_.Path()};
  TMainForm form_{state_};
  ContactRegister& register_ = form_.Register();
};

}  // namespace qht
