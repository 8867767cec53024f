/*
 * Tests the conversion between Qt text and the Central European code page, and the input boxes
 * restricted to it. The conversion tests check round trips, refused characters and the first
 * character the page cannot hold. The box tests type and paste into a line box and a remark box.
 * They check both the text left in the box and the warnings handed to a fake dialog object, whose
 * recorded calls the fixture reads back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "app/cp1250_input.h"
#include "app/fake_dialogs.h"
#include "app/tests/typing.h"

namespace qht {
namespace {

TEST(Cp1250Text, ConvertsAtTheWindowBoundary) {
  const QString hungarian = QStringLiteral("Őszi árvíztűrő tükörfúrógép €");
  const auto bytes = ToCp1250(hungarian);
  ASSERT_TRUE(bytes.has_value());
  // One byte per character, since every character here is a single UTF-16 unit that the code page
  // holds.
  EXPECT_EQ(bytes->size(), static_cast<std::size_t>(hungarian.size()));
  // The euro sign is the last character and comes out as byte 0x80.
  EXPECT_EQ(static_cast<unsigned char>(bytes->back()), 0x80);
  EXPECT_EQ(FromCp1250(*bytes), hungarian);
  EXPECT_FALSE(ToCp1250(QStringLiteral("nyíl →")).has_value());
  EXPECT_FALSE(ToCp1250(QStringLiteral("日本")).has_value());
}

TEST(Cp1250Text, FindsTheFirstCharacterItCannotHold) {
  EXPECT_FALSE(FirstNonCp1250Character(QStringLiteral("ő ß ł € Ž")).has_value());
  EXPECT_EQ(FirstNonCp1250Character(QStringLiteral("aő→b日")), QStringLiteral("→"));
  // A character beyond the basic plane is reported whole, not as half a pair.
  EXPECT_EQ(FirstNonCp1250Character(QStringLiteral("kép 😀")), QStringLiteral("😀"));
}

class Cp1250InputTest : public testing::Test {
 protected:
  // The refusals the user was told about.
  std::vector<QString> Refusals() {
    QCoreApplication::processEvents();  // a line box reports after its edit
    std::vector<QString> texts;
    // Each recorded call must be the warning message, with its title and kind.
    for (const auto& call : dialogs_.calls) {
      EXPECT_EQ(call.what, QStringLiteral("Uzenet"));
      EXPECT_EQ(call.title, QStringLiteral("Figyelmeztetés"));
      EXPECT_EQ(call.kind, 'F');
      texts.push_back(call.text);
    }
    return texts;
  }

  FakeDialogs dialogs_;
};

TEST_F(Cp1250InputTest, LineBoxTakesCentralEuropeanLettersAndRefusesOthers) {
  QLineEdit edit;
  RestrictToCp1250(&edit, dialogs_);
  TypeText(&edit, QStringLiteral("őß"));
  EXPECT_EQ(edit.text(), QStringLiteral("őß"));
  EXPECT_TRUE(Refusals().empty());

  TypeText(&edit, QStringLiteral("→"));
  // The refused character is not inserted, and the text stays as it was.
  EXPECT_EQ(edit.text(), QStringLiteral("őß"));
  EXPECT_EQ(Refusals(), std::vector<QString>({RefusedCharacterMessage(QStringLiteral("→"))}));
  // The message quotes the refused character between Hungarian quotation marks.
  EXPECT_TRUE(RefusedCharacterMessage(QStringLiteral("→")).contains(QStringLiteral("„→”")));
}

TEST_F(Cp1250InputTest, LineBoxRefusesAPasteHoldingOneForeignCharacter) {
  QLineEdit edit;
  RestrictToCp1250(&edit, dialogs_);
  edit.setText(QStringLiteral("Kiss"));
  QApplication::clipboard()->setText(QStringLiteral(" Anna 日"));
  // The whole paste is refused, its Latin letters included, because one character in it cannot be
  // held.
  edit.paste();
  EXPECT_EQ(edit.text(), QStringLiteral("Kiss"));
  EXPECT_EQ(Refusals(), std::vector<QString>({RefusedCharacterMessage(QStringLiteral("日"))}));
}

TEST_F(Cp1250InputTest, RemarkBoxRefusesTypedAndPastedForeignCharacters) {
  Cp1250PlainTextEdit remark(dialogs_);
  TypeText(&remark, QStringLiteral("ő"));
  // In the remark box the Tab key inserts a tab character, as the expected text shows.
  QTest::keyClick(&remark, Qt::Key_Tab);
  TypeText(&remark, QStringLiteral("日"));
  EXPECT_EQ(remark.toPlainText(), QStringLiteral("ő\t"));

  QApplication::clipboard()->setText(QStringLiteral("x→y"));
  remark.paste();
  EXPECT_EQ(remark.toPlainText(), QStringLiteral("ő\t"));
  QApplication::clipboard()->setText(QStringLiteral("Győr"));
  remark.paste();
  EXPECT_EQ(remark.toPlainText(), QStringLiteral("ő\tGyőr"));

  // Warnings are recorded in order, the typed refusal before the pasted one; the accepted paste of
  // "Győr" adds none.
  EXPECT_EQ(Refusals(), std::vector<QString>({RefusedCharacterMessage(QStringLiteral("日")),
                                              RefusedCharacterMessage(QStringLiteral("→"))}));
}

}  // namespace
}  // namespace qht
