/*
 * Tests the contact photo feature through its window: each test starts the program on two
 * contacts, sometimes writes stored photo rows first, then opens the photo window and checks the
 * window, the stored rows and the mark beside the photo button. WithPhotoWindow queues a
 * zero-delay timer before pressing the button, so the checks run inside the modal window's own
 * event loop; Esc then closes the window and the click returns. Picture writes a plain picture of
 * a chosen size, so each test controls the dimensions and, by the file's suffix, the format.
 */
#include <QCheckBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "extras/contact_photo.h"
#include "extras/tests/extras_window.h"

namespace qht {
namespace {

// The "Azon" values 1 and 2 are the keys the tests' photo rows use as "Azonosito"; a photo written
// for "1" shows right after Start, and GoTo(2) reaches the second contact.
const std::vector<Row> kTwoContacts = {{{"Nev", "Kiss Anna"}, {"Azon", "1"}}, {{"Nev", "Nagy Béla"}, {"Azon", "2"}}};

class PhotoTest : public ExtrasWindowTest {
 protected:
  // QImage::save picks the format from the suffix, so "anna.jpg" and "kep.bmp" are written as
  // different formats; a failed save fails the test, but the path is still returned.
  std::string Picture(const std::string& name, QSize size) {
    const std::string path = Folder("kepek") + "/" + name;
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
    return path;
  }
  // Presses the photo button; `while_open` runs in the modal window, which Esc then closes.
  void WithPhotoWindow(const std::function<void()>& while_open) {
    // Stays false when the click opens no modal loop in which the timer could fire.
    bool ran = false;
    QTimer::singleShot(0, &photo_window_, [&] {
      ran = true;
      while_open();
      QTest::keyClick(&photo_window_, Qt::Key_Escape);
    });
    // Blocks until the window closes, so `ran` and the visibility are checked only after Esc.
    form_.Photo().KepGomb->click();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(photo_window_.isVisible());
  }
  QString VanKep() { return form_.Photo().VanKep->text(); }
};

TEST_F(PhotoTest, AContactWithoutAPhotoShowsThatItHasNone) {
  Start(kTwoContacts);
  WithPhotoWindow([&] {
    EXPECT_TRUE(photo_window_.NincsKep->isVisible());
    EXPECT_EQ(photo_window_.NincsKep->text(), QStringLiteral("Nincs kép!"));
    EXPECT_TRUE(photo_window_.Kep->pixmap().isNull());
  });
  EXPECT_EQ(VanKep(), QStringLiteral("(Nincs kép csatolva)"));
}

TEST_F(PhotoTest, F4ShowsThePhotoWindowAndItsPictureAtItsOwnSize) {
  const std::string path = Picture("anna.jpg", {1000, 700});
  WritePhotos({{{"Azonosito", "1"}, {"Foto", path}}});
  Start(kTwoContacts);
  bool shown = false;
  // Closes with reject() instead of going through WithPhotoWindow, because the window is opened by
  // F4 and not by the button.
  QTimer::singleShot(0, &photo_window_, [&] {
    shown = photo_window_.isVisible();
    // No fitting is asked here, so the 1000x700 file is shown at 1000x700.
    EXPECT_EQ(photo_window_.Kep->pixmap().size(), QSize(1000, 700));
    EXPECT_EQ(photo_window_.Kep->toolTip(), QString::fromStdString(path));
    EXPECT_FALSE(photo_window_.NincsKep->isVisible());
    photo_window_.reject();
  });
  Press(Qt::Key_F4);
  EXPECT_TRUE(shown);
}

TEST_F(PhotoTest, TheWindowFitsThePictureWhenAskedWithinItsLimits) {
  struct Case {
    QSize picture;
    bool fit;
    QSize window;
  };
  const Case cases[] = {
      {{1000, 700}, true, {800, 600}},
      {{300, 200}, true, {300, 303}},  // 200 + 41 + 26 = 267, raised to the least height
      {{1000, 700}, false, {TFenykepForm::kInitialWidth, TFenykepForm::kInitialHeight}},
  };
  Start(kTwoContacts);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture.width());
    state_.tables.K1.EmptyTable();
    state_.tables.K1.AppendRecord({"1", Picture("kep.bmp", c.picture)});
    // Each case starts from the initial size, so the size left by one fit does not carry into the
    // next case.
    photo_window_.resize(TFenykepForm::kInitialWidth, TFenykepForm::kInitialHeight);
    photo_window_.cb_Igazitas->setChecked(c.fit);
    // Called directly, with no exec, so the size is read without a modal loop.
    photo_window_.FormShow();
    EXPECT_EQ(photo_window_.size(), c.window);
  }
}

TEST_F(PhotoTest, AttachingAgainReplacesThePathAndCancellingAddsNothing) {
  const std::string first = Picture("elso.jpg", {40, 30});
  const std::string second = Picture("masodik.bmp", {40, 30});
  Start(kTwoContacts);
  WithPhotoWindow([&] {
    // A single empty name answers the file dialog the way a cancel does.
    dialogs_.file_names = {QString()};
    photo_window_.Kep_hozzaad->click();
    EXPECT_TRUE(photo_window_.NincsKep->isVisible());
  });
  EXPECT_TRUE(PhotosOnDisk().empty());
  EXPECT_EQ(VanKep(), QStringLiteral("(Nincs kép csatolva)"));

  WithPhotoWindow([&] {
    // Two queued names for two clicks; the second attach must replace the first, leaving one row
    // with the second path.
    dialogs_.file_names = {QString::fromStdString(first), QString::fromStdString(second)};
    photo_window_.Kep_hozzaad->click();
    photo_window_.Kep_hozzaad->click();
    EXPECT_EQ(photo_window_.Kep->toolTip(), QString::fromStdString(second));
  });
  EXPECT_EQ(PhotosOnDisk(), (std::vector<Row>{{{"Azonosito", "1"}, {"Foto", second}}}));
  EXPECT_EQ(VanKep(), QStringLiteral("(Van kép csatolva)"));
}

TEST_F(PhotoTest, DetachingAsksFirst) {
  WritePhotos({{{"Azonosito", "1"}, {"Foto", Picture("anna.jpg", {40, 30})}}});
  Start(kTwoContacts);
  WithPhotoWindow([&] {
    // The first confirmation is declined and must leave the row and the picture; the second is
    // accepted and removes both.
    dialogs_.yes_answers = {false, true};
    photo_window_.Kep_elvesz->click();
    EXPECT_EQ(PhotosOnDisk().size(), 1u);
    EXPECT_FALSE(photo_window_.Kep->pixmap().isNull());
    photo_window_.Kep_elvesz->click();
    EXPECT_TRUE(PhotosOnDisk().empty());
    EXPECT_TRUE(photo_window_.NincsKep->isVisible());
  });
  EXPECT_EQ(Asked("Uzenet"), QStringList(2, QStringLiteral("Biztos, hogy megszünteti a kép csatolását?")));
  EXPECT_EQ(VanKep(), QStringLiteral("(Nincs kép csatolva)"));
}

TEST_F(PhotoTest, APictureGoneOrUnreadableIsToldAndStaysStored) {
  const std::string gone = Folder("kepek") + "/nincs.jpg";
  const std::string broken = Folder("kepek") + "/hibas.jpg";
  MakeFile(Folder("kepek"), "hibas.jpg", "nem kép");
  WritePhotos({{{"Azonosito", "1"}, {"Foto", gone}}, {{"Azonosito", "2"}, {"Foto", broken}}});
  Start(kTwoContacts);
  WithPhotoWindow([&] {
    // A stored path with no file behind it does not show the no-picture label: the photo counts as
    // attached but cannot be shown.
    EXPECT_FALSE(photo_window_.NincsKep->isVisible());
    EXPECT_TRUE(photo_window_.Kep->pixmap().isNull());
  });
  GoTo(2);
  // Opens the second contact's window only so its unreadable picture is reported.
  WithPhotoWindow([] {});
  const QStringList told = Asked("Uzenet");
  ASSERT_EQ(told.size(), 2);
  EXPECT_EQ(told[0], QStringLiteral("Nincs meg a csatolt kép!\r(") + QString::fromStdString(gone) + u')');
  // Only the start is compared, because the reader's own error text follows it.
  EXPECT_TRUE(told[1].startsWith(QStringLiteral("A(z) ") + QString::fromStdString(broken) +
                                 QStringLiteral(" kép nem jeleníthető meg: ")))
      << told[1].toStdString();
  EXPECT_EQ(PhotosOnDisk().size(), 2u);
  EXPECT_EQ(VanKep(), QStringLiteral("(Van kép csatolva)"));
}

TEST_F(PhotoTest, APictureTooLargeToReadWholeIsShownShrunkToTheScreen) {
  // Pictures of 1 MB stand in for the 128 MB beyond which Qt reads no picture whole.
  const int limit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);
  // Restores the limit even when an assertion ends the test early.
  const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
  const QSize room = photo_window_.screen()->availableSize();
  // Larger than the screen both ways, so it must shrink; for a room of 1920x1080 the picture is
  // 3840x3240 and, keeping its aspect, is shown at 1280x1080.
  const QSize own(room.width() * 2, room.height() * 3);
  Start(kTwoContacts);
  // Both formats are tried, because each is read through a different reader.
  for (const char* name : {"nagy.png", "nagy.jpg"}) {
    SCOPED_TRACE(name);
    state_.tables.K1.EmptyTable();
    state_.tables.K1.AppendRecord({"1", Picture(name, own)});
    photo_window_.FormShow();
    EXPECT_EQ(photo_window_.Kep->pixmap().size(), own.scaled(room, Qt::KeepAspectRatio));
  }
  EXPECT_EQ(Asked("Uzenet"), QStringList());
}

}  // namespace
}  // namespace qht
