// The main window as the frame: the layout of the features' controls, the
// menu, the status bar, the tray icon, and the keys and commands handed on.
#include "frame/main_form.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/alphabet_tabs.h"
#include "app/frame_icons.h"
#include "app/handler_errors.h"
#include "app/status_panel.h"
#include "carddav/sync_window.h"
#include "exchange/address_book_exchange.h"
#include "export/excel_export.h"
#include "extras/contact_attachments.h"
#include "extras/contact_photo.h"
#include "extras/email_collector.h"
#include "extras/email_gyujto_form.h"
#include "notes/reminder_notes.h"
#include "printing/nyomtat_form.h"
#include "register/contact_register.h"
#include "register/database_commands.h"
#include "settings_ui/beallitas_form.h"

namespace qht {
namespace {

// The starting widths of the status panels by index; FitStatusPanel gets each one together with
// that panel's possible texts.
constexpr std::array<int, TMainForm::kStatusPanelCount> kStatusPanelWidths = {90, 140, 180, 50};

QLabel* MakeStatusPanel(QWidget* parent, const QString& object_name) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(object_name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return panel;
}

// The texts a status panel can show, so that it is made wide enough for the
// longest. The database's name is any file name: its panel grows with it.
QStringList StatusPanelTexts(int index) {
  // Index 2 and any other index get no texts.
  switch (index) {
    case 0:
      return ContactRegister::ModeTexts();
    case 1:
      return ContactRegister::OrderingTexts();
    case 3:
      return {QString::fromLatin1(kVersionText)};
    default:
      return {};
  }
}

// Controls whose own choice the arrow keys make: they keep Up and Down.
bool ChoosesWithArrows(const QWidget* widget) {
  return qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// Any item view counts as a grid; it keeps Enter and the arrow keys for itself.
bool IsGrid(const QWidget* widget) { return qobject_cast<const QAbstractItemView*>(widget) != nullptr; }

}  // namespace

// The order of the steps matters: the menu must exist before ConnectFeatures links its actions,
// the status panels before the register that writes to them, and the features before BuildPages
// takes their pages. The tray's availability is read once, here.
TMainForm::TMainForm(ProgramState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), tray_available_(QSystemTrayIcon::isSystemTrayAvailable()) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromUtf8(kMainCaption));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kDefaultWidth, kDefaultHeight);

  BuildMenu();
  BuildStatusBar();
  // Panels 0 to 2 and the record count go to the register; panel 3 keeps the version text.
  register_ = new ContactRegister(state_, {status_panels_[0], status_panels_[1], status_panels_[2], OsszRecPanel}, this);
  photo_ = new ContactPhoto(state_, this);
  attachments_ = new ContactAttachments(state_, this);
  // Built after the register, because it works on the register's own controls.
  collector_ = new EmailCollector(state_,
                                  {register_->Email_edit, register_->C_Gomb, register_->M_Gomb, register_->T_Gomb,
                                   register_->GyujtoGomb},
                                  this);
  export_ = new ExcelExport(state_, this);
  exchange_ = new AddressBookExchange(state_, this);
  sync_ = new CardDavSync(state_, this);
  notes_ = new ReminderNotes(state_, this);
  databases_ = new DatabaseCommands(state_, *register_, this);

  Image1 = attachments_->Image1;
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 4, 6, 4);
  // BuildPages runs here, and it needs the register, photo, attachments and notes already made.
  layout->addWidget(register_->View(BuildPages(), Image1));
  setCentralWidget(central);

  BuildTray();
  // Centres using the default size set above.
  CentreOnScreen();
  ConnectFeatures();
  BuildCommandTable();

  // The window sees every key before its controls do.
  qApp->installEventFilter(this);
}

// Removed so that no key reaches the window once it is being destroyed.
TMainForm::~TMainForm() { qApp->removeEventFilter(this); }

// Any of the windows may be null, and each Connect step checks for that; with Qt::UniqueConnection
// a repeated call adds no second connection.
void TMainForm::SetSecondaryWindows(const SecondaryWindows& windows) {
  windows_ = windows;
  photo_->SetPhotoWindow(windows.fenykep);
  collector_->SetCollectorWindow(windows.email_gyujto);
  ConnectSettingsDialog();
  ConnectLabelWindow();
}

void TMainForm::ConnectSettingsDialog() {
  TBeallitasForm* settings = windows_.beallitas;
  if (settings == nullptr) return;
  connect(settings, &TBeallitasForm::LinkLookChanged, register_, &ContactRegister::ApplyLinkLook, Qt::UniqueConnection);
  connect(settings, &TBeallitasForm::SettingsFileWriteRequested, this, &TMainForm::SaveSettingsFile,
          Qt::UniqueConnection);
  connect(settings, &TBeallitasForm::SettingsReloadRequested, this, &TMainForm::LoadSettingsFile,
          Qt::UniqueConnection);
}

void TMainForm::ConnectLabelWindow() {
  TNyomtat* labels = windows_.nyomtat;
  TBeallitasForm* settings = windows_.beallitas;
  if (labels == nullptr) return;
  // Without a settings dialog, the label window gets no source of line looks.
  if (settings == nullptr) {
    labels->UseWindows(windows_.qr1, {});
    return;
  }
  // The label window prints the lines as the settings dialog shows them, a font just picked there included.
  labels->UseWindows(windows_.qr1, [settings] { return settings->LineLooks(); });
  connect(labels, &TNyomtat::SettingsRefreshNeeded, settings, &TBeallitasForm::FillSettingsDialog,
          Qt::UniqueConnection);
  connect(labels, &TNyomtat::LabelSettingsRequested, settings, &TBeallitasForm::OpenOnLabelTab,
          Qt::UniqueConnection);
}

// Without a settings dialog, the register still applies its link look.
void TMainForm::FillSettingsDialog() {
  if (windows_.beallitas != nullptr) {
    windows_.beallitas->FillSettingsDialog();
  } else {
    register_->ApplyLinkLook();
  }
}

void TMainForm::ConnectFeatures() {
  connect(register_, &ContactRegister::LabelPrintRequested, this, &TMainForm::EtikettClick);
  // The record-change refresh in its order: the photo mark, the attachments, the reminders.
  connect(register_, &ContactRegister::ContactShown, photo_, &ContactPhoto::ShowFor);
  connect(register_, &ContactRegister::ContactShown, attachments_, &ContactAttachments::ShowFor);
  connect(register_, &ContactRegister::ContactShown, notes_, &ReminderNotes::ScanContactReminders);
  connect(attachments_, &ContactAttachments::RowChanged, notes_,
          ShowingErrors(state_.dialogs, notes_, &ReminderNotes::DS2DataChange));
  connect(register_, &ContactRegister::ContactDeleted, notes_, &ReminderNotes::CloseNotesWithoutRow);
  connect(register_, &ContactRegister::SideTablesOpened, this, &TMainForm::FollowSideTables);
  // The email address changes which commands can run too, so the table is applied again for both
  // signals.
  connect(register_, &ContactRegister::ModeChanged, this, &TMainForm::ApplyCommandTable);
  connect(register_, &ContactRegister::EmailAddressChanged, this, &TMainForm::ApplyCommandTable);
  connect(commands_.AktualisNevjegyMenu, &QAction::triggered, register_,
          ShowingErrors(state_.dialogs, register_, &ContactRegister::AktualisNevjegyClick));
  connect(commands_.ExcelExportMenu, &QAction::triggered, export_,
          ShowingErrors(state_.dialogs, export_, &ExcelExport::ExcelExportClick));
  connect(commands_.XlsxExportMenu, &QAction::triggered, export_,
          ShowingErrors(state_.dialogs, export_, &ExcelExport::XlsxExportClick));
  ConnectAddressBookExchange();
  ConnectSync();
  ConnectDatabaseCommands();
}

void TMainForm::ConnectDatabaseCommands() {
  connect(commands_.UjMenu, &QAction::triggered, databases_,
          ShowingErrors(state_.dialogs, databases_, &DatabaseCommands::UjClick));
  connect(commands_.MegnyitasMenu, &QAction::triggered, databases_,
          ShowingErrors(state_.dialogs, databases_, &DatabaseCommands::MegnyitasClick));
  connect(commands_.ImportMenu, &QAction::triggered, databases_,
          ShowingErrors(state_.dialogs, databases_, &DatabaseCommands::ImportClick));
  // What shows the old set goes with it; the collection of addresses itself stays.
  connect(databases_, &DatabaseCommands::SetClosing, this, [this] {
    notes_->BeginSetSwitch();
    if (windows_.email_gyujto != nullptr) windows_.email_gyujto->close();
  });
  connect(databases_, &DatabaseCommands::SetOpened, notes_, &ReminderNotes::EndSetSwitch);
}

void TMainForm::ConnectAddressBookExchange() {
  // Each menu action paired with its handler, all connected by one loop.
  const std::pair<QAction*, void (AddressBookExchange::*)()> commands[] = {
      {commands_.AddressBookImportMenu, &AddressBookExchange::ImportClick},
      {commands_.VCardExportMenu, &AddressBookExchange::VCardExportClick},
      {commands_.VCard3ExportMenu, &AddressBookExchange::VCard3ExportClick},
      {commands_.CsvExportMenu, &AddressBookExchange::CsvExportClick}};
  for (const auto& [action, handler] : commands)
    connect(action, &QAction::triggered, exchange_, ShowingErrors(state_.dialogs, exchange_, handler));
  // Imports and sync both change the number of contacts, so both refresh the count.
  connect(exchange_, &AddressBookExchange::ContactsImported, register_, &ContactRegister::ShowRecordCount);
}

void TMainForm::ConnectSync() {
  connect(commands_.SzinkronizalasMenu, &QAction::triggered, sync_,
          ShowingErrors(state_.dialogs, sync_, &CardDavSync::SzinkronizalasClick));
  connect(sync_, &CardDavSync::ContactsChanged, register_, &ContactRegister::ShowRecordCount);
}

void TMainForm::FollowSideTables() {
  ApplyCommandTable();
  // A page out of use cannot even be chosen.
  for (auto [page, in_use] : {std::pair{TS_f, state_.tables.AttachmentsInUse()}, {TS_e, state_.tables.RemindersInUse()}}) {
    page->setEnabled(in_use);
    PageControl1->setTabEnabled(PageControl1->indexOf(page), in_use);
  }
}

void TMainForm::BuildMenu() {
  // The ampersand sets the underlined letter that Alt reaches.
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  commands_.UjMenu = file->addAction(QStringLiteral("&Új..."));
  commands_.MegnyitasMenu = file->addAction(QStringLiteral("&Megnyitás..."));
  commands_.ImportMenu = file->addAction(QStringLiteral("&Import (QHT 1.x)"));
  commands_.AddressBookImportMenu = file->addAction(QStringLiteral("Import (&vCard, CSV)..."));
  QMenu* export_menu = file->addMenu(QStringLiteral("&Export"));
  commands_.ExcelExportMenu = export_menu->addAction(QStringLiteral("E&xcel file"));
  commands_.XlsxExportMenu = export_menu->addAction(QStringLiteral("Excel &2007+ (.xlsx)"));
  commands_.VCardExportMenu = export_menu->addAction(QStringLiteral("&vCard 4.0 file..."));
  commands_.VCard3ExportMenu = export_menu->addAction(QStringLiteral("vCard &3.0 file..."));
  commands_.CsvExportMenu = export_menu->addAction(QStringLiteral("&CSV file..."));
  commands_.SzinkronizalasMenu = file->addAction(QStringLiteral("&Szinkronizálás"));

  // Commands on the bar itself act on a click, like a menu title. Every title
  // and command has its own underlined letter, so the keyboard reaches them all.
  commands_.BeallitasokMenu = menuBar()->addAction(QStringLiteral("&Beállítások"));
  connect(commands_.BeallitasokMenu, &QAction::triggered, this, &TMainForm::BeallitasokClick);

  QMenu* printing = menuBar()->addMenu(QStringLiteral("&Nyomtatás"));
  commands_.EtikettMenu = printing->addAction(QStringLiteral("&Etikett"));
  connect(commands_.EtikettMenu, &QAction::triggered, this, &TMainForm::EtikettClick);
  // "[F11]" is only caption text; the key itself is run through the command table.
  commands_.AktualisNevjegyMenu = printing->addAction(QStringLiteral("&Aktuális névjegy [F11]"));

  commands_.KilepesMenu = menuBar()->addAction(QStringLiteral("&Kilépés"));
  connect(commands_.KilepesMenu, &QAction::triggered, this, &TMainForm::KilepesClick);
}

QWidget* TMainForm::BuildPages() {
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setAccessibleName(QStringLiteral("Megjegyzés, csatolmányok és emlékeztetők"));

  // The remark page also holds the photo button and the photo mark.
  TS_m = register_->RemarkPage({photo_->KepGomb, photo_->VanKep});
  TS_m->setObjectName(QStringLiteral("TS_m"));
  PageControl1->addTab(TS_m, QStringLiteral("Megjegyzés"));

  TS_f = attachments_->TS_f;
  PageControl1->addTab(TS_f, QStringLiteral("Csatolmányok"));

  TS_e = notes_->TS_e;
  PageControl1->addTab(TS_e, QStringLiteral("Emlékeztetők"));

  // Bounds the pages' height to between 120 and 170.
  PageControl1->setMinimumHeight(120);
  PageControl1->setMaximumHeight(170);
  return PageControl1;
}

void TMainForm::BuildStatusBar() {
  Lablec = statusBar();
  Lablec->setObjectName(QStringLiteral("Lablec"));
  Lablec->setSizeGripEnabled(true);
  for (int i = 0; i < kStatusPanelCount; ++i) {
    status_panels_[i] = MakeStatusPanel(Lablec, QStringLiteral("LablecPanel%1").arg(i));
    FitStatusPanel(status_panels_[i], kStatusPanelWidths[i], StatusPanelTexts(i));
    Lablec->addWidget(status_panels_[i]);
  }
  // The version panel's text is centred.
  status_panels_[3]->setAlignment(Qt::AlignCenter);
  OsszRecPanel = MakeStatusPanel(Lablec, QStringLiteral("OsszRecPanel"));
  OsszRecPanel->setToolTip(QStringLiteral("Bejegyzések száma"));
  OsszRecPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A stretch of 1 gives the record count all the width left over, with its text on the right.
  Lablec->addWidget(OsszRecPanel, 1);
}

void TMainForm::BuildTray() {
  // The icon and its menu are made even without a tray, so the commands exist; the icon is only
  // shown where a tray is available.
  commands_.TrayIcon = new QSystemTrayIcon(this);
  commands_.TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
  commands_.TrayIcon->setToolTip(QStringLiteral("QHT Z.E.T."));
  const QIcon program_icon = QApplication::windowIcon();
  // Falls back when the application has no window icon.
  commands_.TrayIcon->setIcon(program_icon.isNull() ? FallbackProgramIcon() : program_icon);
  commands_.TrayMenu = new QMenu(this);
  commands_.TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
  commands_.TrayHivotar = commands_.TrayMenu->addAction(QStringLiteral("&Hívótár"));
  commands_.TrayMenu->addSeparator();
  commands_.TrayKilepes = commands_.TrayMenu->addAction(QStringLiteral("&Kilépés a programból"));
  commands_.TrayIcon->setContextMenu(commands_.TrayMenu);
  connect(commands_.TrayHivotar, &QAction::triggered, this, &TMainForm::ShowFromTray);
  connect(commands_.TrayKilepes, &QAction::triggered, this, &TMainForm::KilepesClick);
  connect(commands_.TrayIcon, &QSystemTrayIcon::activated, this, &TMainForm::TrayIconActivated);
  if (tray_available_) commands_.TrayIcon->show();
}

void TMainForm::CentreOnScreen() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // For a free area of 1920x1040 at the origin and an 800x600 window, the window moves to (560,
    // 220).
    move(available.center() - QPoint(width() / 2, height() / 2));
  }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed on the application, so it sees events for every object; only key
  // presses to widgets are handled.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    // A key ignored by a control travels on to its parents; take it only
    // where it was first delivered.
    auto* widget = static_cast<QWidget*>(watched);
    // With nothing focused, the main window itself takes the key first.
    const QWidget* first_receiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    // Keys whose target sits in another window, such as a dialog, are left alone.
    if (widget == first_receiver && widget->window() == this) {
      auto* key = static_cast<QKeyEvent*>(event);
      // True consumes the key; false lets it go on to the control.
      return InMenu(widget) ? LeaveMenuOnEsc(key) : HandleKey(key);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// A command of the menu bar can be chosen (highlighted) while the keys still
// go to the window; the menu keeps them then.
bool TMainForm::InMenu(const QWidget* receiver) const {
  // Any of three signs counts: an open popup, a key sent to the menu bar, or a highlighted command
  // on it.
  return QApplication::activePopupWidget() != nullptr || qobject_cast<const QMenuBar*>(receiver) != nullptr ||
         menuBar()->activeAction() != nullptr;
}

// Esc in a menu leaves the menu; it never ends the program.
bool TMainForm::LeaveMenuOnEsc(QKeyEvent* event) {
  // Any other key, or Esc with nothing highlighted, is left to the menu.
  if (event->key() != Qt::Key_Escape || menuBar()->activeAction() == nullptr) return false;
  menuBar()->setActiveAction(nullptr);
  return true;
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Without a tray the window only minimises, so it can still be reached from the taskbar.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_available_) {
    // Hiding from inside the state change confuses some window managers.
    QTimer::singleShot(0, this, &TMainForm::HideToTray);
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Every later activation applies the phone highlight again.
    if (first_activation_done_) register_->ApplyPhoneHighlight();
    StartFirstActivation();
  }
}

void TMainForm::StartFirstActivation() {
  // Guards the scheduling, so FirstActivation is queued only once.
  if (first_activation_started_) return;
  first_activation_started_ = true;
  // Out of the event at hand first: the splash runs an event loop of its own.
  QTimer::singleShot(0, this, &TMainForm::FirstActivation);
}

void TMainForm::HideToTray() {
  // Checked again, since the window may have been restored before the timer fired.
  if (!isMinimized()) return;
  hide();
  // The tray answers clicks only while the window is hidden in it.
  tray_answers_clicks_ = true;
}

void TMainForm::ShowFromTray() {
  tray_answers_clicks_ = false;
  // showNormal brings the window back from minimised; show brings it back from hidden.
  if (isMinimized() || isHidden()) showNormal();
  show();
  raise();
  activateWindow();
}

void TMainForm::TrayIconActivated(QSystemTrayIcon::ActivationReason reason) {
  if (!tray_answers_clicks_) return;
  // Only a click or a double click restores the window; the context click opens the tray menu
  // instead.
  if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) ShowFromTray();
}

void TMainForm::BeallitasokClick() {
  if (windows_.beallitas == nullptr) return;
  // Modal: returns only when the settings dialog closes.
  windows_.beallitas->exec();
  // Back in the window, a changed phone highlight shows at once.
  activateWindow();
  if (first_activation_done_) register_->ApplyPhoneHighlight();
}

void TMainForm::EtikettClick() {
  if (windows_.nyomtat != nullptr) windows_.nyomtat->exec();
}

bool TMainForm::HandleKey(QKeyEvent* event) {
  // Any modifier other than the keypad's lets the key pass, so keypad Enter still counts but Ctrl
  // with a key goes on to the control.
  if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  bool handled = false;
  // An error thrown by a command is shown through the dialogs; `handled` then stays false.
  RunShowingErrors(state_.dialogs, [&] {
    // The command table gets the key first; only a key it does not take can move the focus.
    handled = command_table_.RunKey(event->key(), state_.tables.Mode()) || HandleMoveKey(event);
  });
  return handled;
}

bool TMainForm::HandleMoveKey(QKeyEvent* event) {
  const QWidget* focused = QApplication::focusWidget();
  const bool in_grid = IsGrid(focused);
  const bool in_remark = focused == register_->Megjegyzes;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The grid and the remark field keep Enter for their own use.
      if (in_grid || in_remark) return false;
      // Enter moves to the next control, as Tab does, and the key is consumed.
      focusNextPrevChild(true);
      return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
      // The focus moves, but false is returned, so the key still reaches the control it was sent
      // to.
      if (!in_grid && !in_remark && !ChoosesWithArrows(focused)) focusNextPrevChild(event->key() == Qt::Key_Down);
      return false;
    default:
      return false;
  }
}

// Closing the window takes the normal close path.
void TMainForm::KilepesClick() { close(); }

}  // namespace qht
