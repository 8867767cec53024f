// The frame's start and end: the settings file read before the splash and
// written at the end, the first activation that opens the database set, and
// the steps each showing of the window takes.
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/system_locale.h"
#include "carddav/sync_window.h"
#include "extras/contact_photo.h"
#include "frame/logo_form.h"
#include "frame/main_form.h"
#include "notes/reminder_notes.h"
#include "register/contact_register.h"
#include "register/database_commands.h"

namespace qht {
namespace {

char LocaleDecimalSeparator() { return DecimalSeparatorOf(QLocale::system()); }

bool FileExists(const std::string& path) { return !path.empty() && std::filesystem::is_regular_file(path); }

}  // namespace

void TMainForm::LoadSettingsFile() {
  Settings defaults = DefaultSettings(state_.places.data_folder);
  register_->PutDefaultColumnWidths(defaults);
  state_.ReadSettingsFile(defaults, LocaleDecimalSeparator());
  register_->ApplySettings();
  FitWholeWindow(QSize(state_.settings.window_width, state_.settings.window_height));
}

// The settings hold the whole window, frame included, as the files of earlier
// versions do; a size the screen cannot show is brought onto it.
void TMainForm::FitWholeWindow(const QSize& whole) {
  const QSize frame = frameGeometry().size() - size();
  QSize least(kMinimumWidth, kMinimumHeight);
  QSize wanted = whole.expandedTo(least);
  const QScreen* screen = this->screen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
  if (!available.isEmpty()) {
    least = least.boundedTo(available.size());
    wanted = wanted.boundedTo(available.size());
  }
  setMinimumSize(least - frame);
  resize(wanted - frame);
  if (available.isEmpty()) return;
  const QRect placed = frameGeometry();
  move(std::clamp(placed.left(), available.left(), available.right() + 1 - placed.width()),
       std::clamp(placed.top(), available.top(), available.bottom() + 1 - placed.height()));
}

void TMainForm::SaveSettingsFile() {
  register_->CollectSettings();
  state_.settings.window_height = frameGeometry().height();
  state_.settings.window_width = frameGeometry().width();
  const bool database_exists =
      FileExists(state_.database_path) && ToCp1250(QString::fromStdString(state_.database_path));
  const FsStatus status = state_.WriteSettingsFile(database_exists, LocaleDecimalSeparator());
  if (!status.ok())
    state_.dialogs.MessageWithDetails(
        QStringLiteral("Hiba"),
        QStringLiteral("A beállítások nem menthetők ide: %1").arg(QString::fromStdString(state_.SettingsFilePath())),
        QString::fromStdString(status.error), 'H');
}

void TMainForm::FirstActivation() {
  if (first_activation_done_) return;
  first_activation_started_ = true;
  LablecPanel(3)->setText(QString::fromLatin1(kVersionText));
  LoadSettingsFile();
  if (windows_.logo != nullptr) windows_.logo->ShowModal();
  unsetCursor();
  register_->FollowMode();
  state_.print_mark = 0;
  if (!register_->OpenDatabaseAtStart()) {
    first_activation_done_ = true;
    close();
    return;
  }
  databases_->OfferImportForEmptyDatabase();
  register_->OpenSideTables();
  notes_->OpenNameDays();
  state_.tables.T1.First();
  notes_->StartUp();
  register_->UpDown1Change(register_->UpDown1->value());
  register_->ShowRecordCount();
  FillSettingsDialog();
  first_activation_done_ = true;
  register_->ApplyPhoneHighlight();
  sync_->ProgramStarted();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FillSettingsDialog();
  ApplyCommandTable();
  setFocus();
  register_->ShowRecordCount();
  notes_->ScanIndependentReminders();
  // Without a window manager the window may never become active; the start-up
  // must not wait for that.
  StartFirstActivation();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (first_activation_done_ && !register_->FinishEditingBeforeExit()) {
    event->ignore();
    return;
  }
  commands_.TrayIcon->hide();
  SaveSettingsFile();
  QMainWindow::closeEvent(event);
  // The program ends with its main window, whatever other windows (notes,
  // the collector) are still open.
  if (event->isAccepted()) QCoreApplication::quit();
}

}  // namespace qht
