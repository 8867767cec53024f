/*
 * Shows the photo stored for the current contact. Each K1 row is keyed by Azonosito, and its Foto
 * field names the picture file. Showing the window, or releasing the mouse on the bottom panel,
 * runs FormShow: it locates that row, checks the file and reads it, shrinking pictures too large
 * for the reader's allocation limit. Adding edits or appends the row and removing deletes it;
 * either is saved to K1's file and reloaded, and a failed save cancels the edit. With cb_Igazitas
 * checked, the window is resized to the picture and kept on the screens.
 */
#include "extras/fenykep_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/icon_button.h"
#include "app/window_on_screens.h"
#include "extras/photo_fit.h"
#include "extras/stored_path.h"

namespace qht {
namespace {

// In megabytes: the most picture memory accepted both by the raised reader limit and by the
// too-large message.
constexpr int kMostPictureMegabytes = 1024;

QString UnreadablePictureText(const QString& path, const QImageReader& reader) {
  const QSize own = reader.size();
  // At four bytes per pixel, 16384 × 16384 × 4 is exactly 1024 MiB and passes. 20000 × 20000 × 4,
  // about 1.6 GB, is reported as too large before the reader's error is looked at.
  if (own.isValid() && static_cast<long long>(own.width()) * own.height() * 4 > (1LL << 20) * kMostPictureMegabytes)
    return QStringLiteral("A(z) %1 kép nem jeleníthető meg: túl nagy (%2 × %3 képpont).")
        .arg(path)
        .arg(own.width())
        .arg(own.height());
  QString reason;
  switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
      reason = QStringLiteral("ezt a képfajtát a program nem tudja megjeleníteni");
      break;
    case QImageReader::InvalidDataError:
      reason = QStringLiteral("a file nem ép kép");
      break;
    // Any other reader error is reported as an unreadable file.
    default:
      reason = QStringLiteral("a file nem olvasható");
  }
  return QStringLiteral("A(z) %1 kép nem jeleníthető meg: %2.").arg(path, reason);
}

}  // namespace

TFenykepForm::TFenykepForm(ProgramState& state, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), state_(state), k1_(state.tables.K1) {
  setObjectName(QStringLiteral("FenykepForm"));
  setWindowTitle(QStringLiteral("Foto"));
  setSizeGripEnabled(true);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kInitialWidth, kInitialHeight);

  // The picture keeps its own size and is cut by the window, never scaled.
  Kep = new QLabel(this);
  Kep->setObjectName(QStringLiteral("Kep"));
  Kep->setAlignment(Qt::AlignCenter);
  // The Ignored size policy stops a large pixmap from widening the label, and so the dialog.
  Kep->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  NincsKep = new QLabel(QStringLiteral("Nincs kép!"), this);
  NincsKep->setObjectName(QStringLiteral("NincsKep"));
  NincsKep->setAlignment(Qt::AlignCenter);
  BuildPanel();

  auto* picture_area = new QGridLayout;
  picture_area->addWidget(Kep, 0, 0);
  // Kep and NincsKep share one cell; the code shows or hides NincsKep over the picture.
  picture_area->addWidget(NincsKep, 0, 0, Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(picture_area, 1);
  layout->addWidget(Panel1);
}

void TFenykepForm::BuildPanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setFixedHeight(kPanelHeight);
  // Watching the panel lets a click on its own area reload the photo.
  Panel1->installEventFilter(this);
  Kep_hozzaad =
      MakeIconButton(Panel1, "Kep_hozzaad", QStringLiteral("Kép hozzáadása, módosíatása"), QStyle::SP_DialogOpenButton);
  Kep_elvesz = MakeIconButton(Panel1, "Kep_elvesz", QStringLiteral("Kép csatolás megszüntetése"), QStyle::SP_TrashIcon);
  cb_Igazitas = new QCheckBox(QStringLiteral("&Ablak igazítása"), Panel1);
  cb_Igazitas->setObjectName(QStringLiteral("cb_Igazitas"));
  cb_Igazitas->setToolTip(QStringLiteral("Ablak igazítása a képhez"));
  cb_Igazitas->setChecked(true);
  auto* layout = new QHBoxLayout(Panel1);
  layout->setContentsMargins(4, 2, 4, 2);
  for (QToolButton* button : {Kep_hozzaad, Kep_elvesz}) {
    button->setIconSize(QSize(24, 24));
    layout->addWidget(button);
  }
  layout->addStretch(1);
  layout->addWidget(cb_Igazitas);
  connect(Kep_hozzaad, &QToolButton::clicked, this,
          ShowingErrors(state_.dialogs, this, &TFenykepForm::Kep_hozzaadClick));
  connect(Kep_elvesz, &QToolButton::clicked, this, ShowingErrors(state_.dialogs, this, &TFenykepForm::Kep_elveszClick));
}

void TFenykepForm::showEvent(QShowEvent* event) {
  // The base handler runs first, so the dialog is up before FormShow may show a message.
  QDialog::showEvent(event);
  RunShowingErrors(state_.dialogs, [this] { FormShow(); });
}

bool TFenykepForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::MouseButtonRelease)
    RunShowingErrors(state_.dialogs, [this] { FormShow(); });
  // The event always goes on to the base filter as well.
  return QDialog::eventFilter(watched, event);
}

void TFenykepForm::FormShow() {
  ClearPicture();
  NincsKep->show();
  // Without a K1 row for the contact, NincsKep stays. With a row it is hidden, even if the file
  // then turns out to be missing.
  if (!k1_.Active() || !LocatePhotoRow()) return;
  NincsKep->hide();
  const QString path = FromCp1250(k1_.FieldByName("Foto").AsString());
  if (QFileInfo(path).isFile()) {
    ShowPhoto();
  } else {
    state_.dialogs.Uzenet(QStringLiteral("Hiba"), QStringLiteral("Nincs meg a csatolt kép!\r(%1)").arg(path), 'H');
  }
}

// A picture too large to read whole within the reader's allocation limit is
// read shrunk to the screen. Some kinds (JPEG) are decoded shrunk, others
// (PNG) whole and shrunk after: for that one picture the limit is raised to
// what a 16384 × 16384 picture takes.
QImage TFenykepForm::ReadPicture(QImageReader& reader) const {
  const QSize own = reader.size();
  // An unknown size or a disabled limit (0) reads the picture as it is.
  if (!own.isValid() || QImageReader::allocationLimit() == 0) return reader.read();
  const QSize room = screen()->availableSize();
  // The limit is in megabytes; shifting by 20 gives bytes for PictureReadSize.
  const long long limit = static_cast<long long>(QImageReader::allocationLimit()) << 20;
  const WindowSize read = PictureReadSize({own.width(), own.height()}, {room.width(), room.height()}, limit);
  // When PictureReadSize keeps the picture's own size, it is read whole, without scaling.
  if (read == WindowSize{own.width(), own.height()}) return reader.read();
  reader.setScaledSize({read.width, read.height});
  const int previous = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(std::max(previous, kMostPictureMegabytes));
  const QImage picture = reader.read();
  // The previous limit comes back right after this one read.
  QImageReader::setAllocationLimit(previous);
  return picture;
}

void TFenykepForm::ShowPhoto() {
  const QString path = FromCp1250(k1_.FieldByName("Foto").AsString());
  QImageReader reader(path);
  const QImage picture = ReadPicture(reader);
  if (picture.isNull()) {
    // After its failed read, the reader gives the error that chooses the message.
    state_.dialogs.Uzenet(QStringLiteral("Hiba"), UnreadablePictureText(path, reader), 'H');
    return;
  }
  Kep->setPixmap(QPixmap::fromImage(picture));
  if (cb_Igazitas->isChecked()) {
    // PhotoWindowSize gets the picture size and the panel height; the result is then kept on the
    // screens.
    const WindowSize fitted = PhotoWindowSize({picture.width(), picture.height()}, kPanelHeight);
    resize(fitted.width, fitted.height);
    KeepOnScreens(this);
  }
  Kep->setToolTip(path);
}

void TFenykepForm::Kep_hozzaadClick() {
  // The old picture goes and NincsKep is hidden while the file dialog is open.
  ClearPicture();
  NincsKep->hide();
  const int azon = state_.tables.CurrentContactAzon();
  const std::optional<QString> chosen = state_.dialogs.OpenPictureName({.default_suffix = QStringLiteral("*.jpg")});
  const std::optional<std::string> foto =
      chosen && k1_.Active() ? StorablePath(state_.dialogs, *chosen, k1_.FieldByName("Foto"), *chosen) : std::nullopt;
  // A cancelled dialog, an inactive K1 or a path that doesn't fit Foto ends in FormShow, which
  // puts back what was shown.
  if (!foto) {
    FormShow();
    return;
  }
  // An existing row for the contact is edited rather than a second one appended.
  if (LocatePhotoRow()) {
    k1_.Edit();
  } else {
    k1_.Append();
  }
  k1_.FieldByName("Azonosito").SetAsInteger(azon);
  k1_.FieldByName("Foto").SetAsString(*foto);
  const std::string file = k1_.FilePath();
  // The photo counts only once the file holds it.
  if (!ReportingFileErrors(state_.dialogs, file, [&] { k1_.PostAndSave(file); })) {
    k1_.Cancel();
    FormShow();
    return;
  }
  // After the reload, the row is located again before its picture is shown.
  ReportingFileErrors(state_.dialogs, file, [&] { k1_.Refresh(); });
  if (LocatePhotoRow()) ShowPhoto();
}

void TFenykepForm::Kep_elveszClick() {
  if (!k1_.Active() || !LocatePhotoRow() ||
      !state_.dialogs.Uzenet(QStringLiteral("Megerősítés"),
                             QStringLiteral("Biztos, hogy megszünteti a kép csatolását?"), 'K'))
    return;
  const std::string file = k1_.FilePath();
  // A failed delete leaves the picture shown.
  if (!ReportingFileErrors(state_.dialogs, file, [&] { k1_.DeleteAndSave(file); })) return;
  ReportingFileErrors(state_.dialogs, file, [&] { k1_.Refresh(); });
  ClearPicture();
  NincsKep->show();
}

void TFenykepForm::ClearPicture() {
  Kep->clear();
  Kep->setToolTip({});
}

bool TFenykepForm::LocatePhotoRow() {
  // The row is found by the current contact's number, which is 0 when no contact is shown.
  return k1_.Locate("Azonosito", std::to_string(state_.tables.CurrentContactAzon()), 0);
}

}  // namespace qht
