#pragma once
// The main window is the frame of the program: it lays out the controls of
// the features (the contact register, the contact photo …), holds the menu,
// the status bar and the tray icon, and routes keys and commands to the
// features. What a control does is its feature's business.
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <array>

#include "app/program_state.h"
#include "frame/command_table.h"
#include "frame/frame_commands.h"
#include "frame/secondary_windows.h"

class QLabel;
class QStatusBar;
class QTabWidget;

namespace qht {

class ContactAttachments;
class ContactPhoto;
class ContactRegister;
class ExcelExport;
class AddressBookExchange;
class CardDavSync;
class ReminderNotes;
class DatabaseCommands;
class EmailCollector;

inline constexpr char kMainCaption[] = "Quibo's Hívótár Z.E.T.";
inline constexpr char kVersionText[] = "v1.3.2";

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kMinimumWidth = 630;
  static constexpr int kMinimumHeight = 630;
  static constexpr int kDefaultWidth = 635;
  static constexpr int kDefaultHeight = 700;
  static constexpr int kStatusPanelCount = 4;

  explicit TMainForm(ProgramState& state, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The photo and collector windows are handed on to their features.
  void SetSecondaryWindows(const SecondaryWindows& windows);

  ContactRegister& Register() { return *register_; }
  ContactPhoto& Photo() { return *photo_; }
  ContactAttachments& Attachments() { return *attachments_; }
  EmailCollector& Collector() { return *collector_; }
  ExcelExport& Export() { return *export_; }
  AddressBookExchange& Exchange() { return *exchange_; }
  CardDavSync& Sync() { return *sync_; }
  ReminderNotes& Notes() { return *notes_; }
  DatabaseCommands& Databases() { return *databases_; }
  const FrameCommands& Commands() const { return commands_; }
  // Every command with the modes it runs in.
  const CommandTable& CommandsByMode() const { return command_table_; }

  // Runs once, on the first activation of the window: status texts, the
  // splash, the database set, the browsing state.
  void FirstActivation();
  bool FirstActivationDone() const { return first_activation_done_; }

  void LoadSettingsFile();
  void SaveSettingsFile();

  // Every key of the window passes here before its control sees it; true swallows the key.
  bool HandleKey(QKeyEvent* event);

  // Status bar panel 0 … 3.
  QLabel* LablecPanel(int index) const { return status_panels_.at(index); }

  // The tray: minimising hides the window to the icon where a tray exists.
  void SetTrayAvailable(bool available) { tray_available_ = available; }
  bool TrayAnswersClicks() const { return tray_answers_clicks_; }
  void HideToTray();
  void ShowFromTray();
  void TrayIconActivated(QSystemTrayIcon::ActivationReason reason);

  // Menu and tray commands.
  void BeallitasokClick();
  void EtikettClick();
  void KilepesClick();

  // Controls of the frame, by the program's names.
  QLabel* Image1;
  QTabWidget* PageControl1;
  QWidget* TS_m;
  QWidget* TS_f;
  QWidget* TS_e;
  QStatusBar* Lablec;
  QLabel* OsszRecPanel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenu();
  QWidget* BuildPages();
  void BuildStatusBar();
  void BuildTray();
  // The settings dialog's requests reach the frame: the link look, writing and reading the settings file.
  void ConnectSettingsDialog();
  // The label window's settings button and its lines' looks reach the settings dialog.
  void ConnectLabelWindow();
  // The settings into the settings dialog's controls, and the link look onto the register.
  void FillSettingsDialog();
  void CentreOnScreen();
  void ConnectFeatures();
  void ConnectAddressBookExchange();
  void ConnectSync();
  void ConnectDatabaseCommands();
  void BuildCommandTable();
  void AddMenuCommands();
  void AddKeyCommands();
  void AddButtonCommands();
  void ApplyCommandTable();
  void StartFirstActivation();
  void FollowSideTables();
  void FitWholeWindow(const QSize& whole);
  bool InMenu(const QWidget* receiver) const;
  bool LeaveMenuOnEsc(QKeyEvent* event);
  // Enter and the arrows move between the controls.
  bool HandleMoveKey(QKeyEvent* event);

  ProgramState& state_;
  SecondaryWindows windows_;
  FrameCommands commands_;
  CommandTable command_table_;
  std::array<QLabel*, kStatusPanelCount> status_panels_{};
  ContactRegister* register_ = nullptr;
  ContactPhoto* photo_ = nullptr;
  ContactAttachments* attachments_ = nullptr;
  EmailCollector* collector_ = nullptr;
  ExcelExport* export_ = nullptr;
  AddressBookExchange* exchange_ = nullptr;
  CardDavSync* sync_ = nullptr;
  ReminderNotes* notes_ = nullptr;
  DatabaseCommands* databases_ = nullptr;
  bool first_activation_started_ = false;
  bool first_activation_done_ = false;
  bool tray_available_;
  bool tray_answers_clicks_ = false;
};

}  // namespace qht
