/*
 * Checks the message-box factories and helpers. A one-letter kind must pick the same icon and
 * buttons through MessageLookFor as on the box that MakeUzenetBox builds. Only a Yes answer to a
 * 'K' question counts as yes, and carriage returns become line breaks. The confirm, yes-no-cancel
 * and details boxes must carry Hungarian captions once InstallQtHungarian has loaded a translator;
 * each such test removes its translator before it leaves. A last test scripts FakeDialogs and
 * reads back the calls it recorded in order.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>

#include "app/fake_dialogs.h"
#include "app/qt_dialogs.h"
#include "app/qt_translation.h"

namespace qht {
namespace {

// Each row pairs a kind letter with the icon and buttons expected; the 'x' row checks that an
// unlisted letter falls back to the warning look with OK.
TEST(UzenetLook, KindsMapToIconAndButtons) {
  struct Case {
    char kind;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
  };
  const Case cases[] = {
      {'H', QMessageBox::Critical, QMessageBox::Ok},
      {'I', QMessageBox::Information, QMessageBox::Ok},
      {'K', QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
      {'F', QMessageBox::Warning, QMessageBox::Ok},
      {'x', QMessageBox::Warning, QMessageBox::Ok},
  };
  for (const Case& c : cases) {
    // One loop covers all five rows, so the trace tags any failure with the kind letter.
    SCOPED_TRACE(c.kind);
    const MessageLook look = MessageLookFor(c.kind);
    EXPECT_EQ(look.icon, c.icon);
    EXPECT_EQ(look.buttons, c.buttons);
    // The built box must agree with the look, so the factory and MessageLookFor cannot drift
    // apart; the title passes through unchanged.
    const auto box = MakeUzenetBox(QStringLiteral("Hiba"), QStringLiteral("szöveg"), c.kind);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->standardButtons(), c.buttons);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Hiba"));
  }
}

TEST(UzenetLook, OnlyYesToAQuestionIsYes) {
  EXPECT_TRUE(AnsweredYes('K', QMessageBox::Yes));
  EXPECT_FALSE(AnsweredYes('K', QMessageBox::No));
  // Escape stands for a box closed without a choice; it reads as no.
  EXPECT_FALSE(AnsweredYes('K', QMessageBox::Escape));
  // For any kind other than a question, even a Yes button must read as no.
  for (const char kind : {'H', 'I', 'F'}) {
    EXPECT_FALSE(AnsweredYes(kind, QMessageBox::Yes)) << kind;
    EXPECT_FALSE(AnsweredYes(kind, QMessageBox::Ok)) << kind;
  }
}

TEST(UzenetLook, CarriageReturnsBreakLines) {
  EXPECT_EQ(MessageBoxText(QStringLiteral("Hiányzik a(z) x file!\r(Így is használható)")),
            QStringLiteral("Hiányzik a(z) x file!\n(Így is használható)"));
  // A lone \r becomes \n, and a \r\n pair becomes a single \n rather than two breaks.
  EXPECT_EQ(MessageBoxText(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
  // The box applies the same conversion to the text it is given.
  const auto box = MakeUzenetBox(QStringLiteral("Hiba"), QStringLiteral("egy\rkettő"), 'H');
  EXPECT_EQ(box->text(), QStringLiteral("egy\nkettő"));
}

TEST(ConfirmDeleteBox, AsksWithIgenAndNemDefaultingToNem) {
  const auto box = MakeConfirmDeleteBox(QStringLiteral("Valóban törölni kívánja az aktuális bejegyzést?"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Kérdés"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  QStringList captions;
  for (QAbstractButton* button : box->buttons()) captions << button->text();
  // Captions are sorted so the check does not rely on the order buttons() returns them in.
  captions.sort();
  EXPECT_EQ(captions, QStringList({QStringLiteral("&Igen"), QStringLiteral("&Nem")}));
  // Nem is both default and escape button, so Enter and Esc both decline the deletion.
  EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Nem"));
  EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("&Nem"));
}

TEST(YesNoCancelBox, SpeaksHungarianAndEscCallsItOff) {
  QTranslator translator;
  ASSERT_TRUE(InstallQtHungarian(translator));
  const auto box = MakeYesNoCancelBox(QStringLiteral("Megerősítés"), QStringLiteral("Menti?"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Megerősítés"));
  // Ampersands mark mnemonic letters and are removed, so the check does not depend on which letter
  // is underlined.
  EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Igen"));
  EXPECT_EQ(box->button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Nem"));
  // Esc maps to Cancel, not to No.
  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
  // The translator lives on the stack, so it is removed before it goes out of scope and the
  // application keeps no pointer to it.
  QCoreApplication::removeTranslator(&translator);
}

TEST(UzenetLook, QuestionButtonsSpeakHungarian) {
  QTranslator translator;
  ASSERT_TRUE(InstallQtHungarian(translator));
  // A 'K' message box gets its Yes and No captions through the same translator as the
  // yes-no-cancel box.
  const auto box = MakeUzenetBox(QStringLiteral("Megerősítés"), QStringLiteral("Importálja?"), 'K');
  EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Igen"));
  EXPECT_EQ(box->button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Nem"));
  QCoreApplication::removeTranslator(&translator);
}

TEST(MessageWithDetailsBox, TheEnginesWordsWaitBehindRészletek) {
  QTranslator translator;
  ASSERT_TRUE(InstallQtHungarian(translator));
  const auto box = MakeMessageWithDetailsBox(QStringLiteral("Hiba"), QStringLiteral("A(z) a.qh file sérült."),
                                             QStringLiteral("T1: Error opening table:\rUnexpected end of buffer"), 'H');
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  EXPECT_EQ(box->text(), QStringLiteral("A(z) a.qh file sérült."));
  // The details get the same \r to \n conversion as the main text.
  EXPECT_EQ(box->detailedText(), QStringLiteral("T1: Error opening table:\nUnexpected end of buffer"));
  QStringList captions;
  for (QAbstractButton* button : box->buttons()) captions << button->text();
  // Exactly one button caption must contain "Részletek"; on failure all captions are printed,
  // joined with |.
  EXPECT_TRUE(captions.filter(QStringLiteral("Részletek")).size() == 1) << captions.join(u'|').toStdString();
  QCoreApplication::removeTranslator(&translator);
}

TEST(FakeDialogs, OnlyAnsweredQuestionsSayYes) {
  FakeDialogs fake;
  fake.yes_answers = {true};
  // An OK box leaves the scripted answer for the question that follows.
  EXPECT_FALSE(fake.Uzenet(QStringLiteral("Információ"), QStringLiteral("Üres adatbázis."), 'I'));
  EXPECT_TRUE(fake.Uzenet(QStringLiteral("Megerősítés"), QStringLiteral("Importálja?"), 'K'));
  // The single scripted answer is already used up, so this second question reads as no.
  EXPECT_FALSE(fake.Uzenet(QStringLiteral("Megerősítés"), QStringLiteral("Még egyszer?"), 'K'));
  // ConfirmDelete and OpenFileName are recorded too, which gives five calls in all, indexed in
  // call order.
  EXPECT_FALSE(fake.ConfirmDelete(QStringLiteral("Töröl?")));
  EXPECT_FALSE(fake.OpenFileName({QStringLiteral("Megnyitás")}).has_value());
  ASSERT_EQ(fake.calls.size(), 5u);
  EXPECT_EQ(fake.calls[1].title, QStringLiteral("Megerősítés"));
  EXPECT_EQ(fake.calls[1].kind, 'K');
  EXPECT_EQ(fake.calls[3].what, QStringLiteral("ConfirmDelete"));
  // OpenFileName's first argument is recorded as the call's title.
  EXPECT_EQ(fake.calls[4].title, QStringLiteral("Megnyitás"));
}

}  // namespace
}  // namespace qht
