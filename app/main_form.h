#pragma once
// The main window: the alphabet tabs, the quick search row, the contact grid,
// the contact's fields, the remark/attachment/reminder pages, the editing
// buttons, the status bar, the menu and the tray icon. The controls carry the
// program's names, so that the register code can reach every one of them.
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <array>

#include "app/alphabet_tabs.h"
#include "app/cp1250_input.h"
#include "app/database_tables.h"
#include "app/ini_file.h"
#include "app/settings.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolButton;

namespace qht {

class DatasetModel;
class FieldBinding;
class Shell;
class TLogoForm;
class TBeallitasForm;
class TNyomtat;
class TQR1;
class TFenykepForm;
class TEmailGyujtoForm;

// The long-lived windows the program entry creates after the main window.
struct SecondaryWindows {
  TLogoForm* logo = nullptr;
  TBeallitasForm* beallitas = nullptr;
  TNyomtat* nyomtat = nullptr;
  TQR1* qr1 = nullptr;
  TFenykepForm* fenykep = nullptr;
  TEmailGyujtoForm* email_gyujto = nullptr;
};

inline constexpr char kMainCaption[] = "Quibo's Hívótár Z.E.T.";
inline constexpr char kVersionText[] = "v1.3.2";
inline constexpr char kBrowsingText[] = "Böngészés...";

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kMinimumWidth = 630;
  static constexpr int kMinimumHeight = 630;
  static constexpr int kDefaultWidth = 635;
  static constexpr int kDefaultHeight = 700;
  static constexpr int kStatusPanelCount = 4;

  explicit TMainForm(Shell& shell, QWidget* parent = nullptr);
  ~TMainForm() override;

  void SetSecondaryWindows(const SecondaryWindows& windows) { windows_ = windows; }
  const SecondaryWindows& Windows() const { return windows_; }
  Shell& shell() { return shell_; }

  // Runs once, on the first activation of the window: status texts, the
  // splash, the browsing state. The database is opened here as well.
  void FirstActivation();
  bool FirstActivationDone() const { return first_activation_done_; }

  // The program folder (with its trailing "/"): the default database, the
  // name days, the settings file. The program's own folder unless a test sets one.
  void SetProgramFolder(const std::string& folder) { program_folder_ = folder; }
  const std::string& ProgramFolder() const { return program_folder_; }
  std::string SettingsFilePath() const;

  // Application state shared by the windows.
  DatabaseTables& Tables() { return tables_; }
  Settings& CurrentSettings() { return settings_; }
  const std::string& CurrentDatabasePath() const { return current_database_path_; }
  int PrintMark = 0;  // Azon of the contact marked for label printing, 0 for none
  DatasetModel* RacsModel = nullptr;

  void LoadSettingsFile();
  void SaveSettingsFile();
  // The grid's column of `position` orders the contacts: its title, the status panel, the search caption.
  void MarkOrderingColumn(int position);
  QString OrderingFieldName() const;
  void ShowRecordCount();
  void ApplyPhoneHighlight();
  void ApplyLinkLook();
  bool Browsing() const;

  // The due reminders that belong to no contact come on screen.
  void ScanIndependentReminders();
  // Imports the contacts of a file of the previous generation, numbering them from `first_number` + 1.
  void ImportContacts(int first_number);

  // Every key of the window passes here before its control sees it; true
  // swallows the key.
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

  // Controls, by the program's names.
  AlphabetTabs* TC1;
  QLabel* KeresoCim;
  QLineEdit* Kereso;
  QLabel* KeresoCim2;
  QToolButton* GooglGomb;
  QLineEdit* Azon;
  QLabel* Image1;
  QTableView* Racs;
  QLineEdit* Nev_edit;
  QLineEdit* Titulus_edit;
  QLineEdit* Ceg_edit;
  QLineEdit* Telefon_edit;
  QLineEdit* Mobil1_edit;
  QLineEdit* Mobil2_edit;
  QLineEdit* Fax_edit;
  QLineEdit* Email_edit;
  QLineEdit* Orszag_edit;
  QLineEdit* Irsz_edit;
  QLineEdit* Helyseg_edit;
  QLineEdit* Utca_edit;
  QLineEdit* Web_edit;
  QToolButton* TerkepGomb;
  QToolButton* SkypeGomb;
  QToolButton* C_Gomb;
  QToolButton* M_Gomb;
  QToolButton* T_Gomb;
  QToolButton* GyujtoGomb;
  QTabWidget* PageControl1;
  QWidget* TS_m;
  QWidget* TS_f;
  QWidget* TS_e;
  Cp1250PlainTextEdit* Megjegyzes;
  QSpinBox* UpDown1;
  QToolButton* KepGomb;
  QLabel* VanKep;
  QWidget* NevNapPanel;
  QLabel* Nn_ma;
  QLabel* Nn_holnap;
  QLabel* Nn_dt;
  QPushButton* FelvetelGomb;
  QPushButton* ModositasGomb;
  QPushButton* TorlesGomb;
  QPushButton* RendbenGomb;
  QPushButton* MegsemGomb;
  QWidget* DBN1;
  QToolButton* DBN1_Elso;
  QToolButton* DBN1_Elozo;
  QToolButton* DBN1_Kovetkezo;
  QToolButton* DBN1_Utolso;
  QStatusBar* Lablec;
  QLabel* OsszRecPanel;

  // Menu commands.
  QAction* UjMenu;
  QAction* MegnyitasMenu;
  QAction* ImportMenu;
  QAction* ExcelExportMenu;
  QAction* BeallitasokMenu;
  QAction* EtikettMenu;
  QAction* AktualisNevjegyMenu;
  QAction* KilepesMenu;

  // The tray icon and its menu.
  QSystemTrayIcon* TrayIcon;
  QMenu* TrayMenu;
  QAction* TrayHivotar;
  QAction* TrayKilepes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenu();
  QWidget* BuildSearchRow();
  QWidget* BuildContactFields();
  QWidget* BuildPages();
  QWidget* BuildButtonRow();
  void BuildStatusBar();
  void BuildTray();
  void CentreOnScreen();
  void StartFirstActivation();

  void BindContactFields();
  void ApplySettingsToWindow();
  void CollectWindowIntoSettings();
  bool OpenDatabaseAtStart();
  void OpenSideTablesOf(const std::string& database_path);
  void OfferImportForEmptyDatabase();
  void OnLoadWarning(const std::string& warning);
  void ShowingSteps();

  void Email_editChange();
  void UpDown1Change(int size);

  Shell& shell_;
  SecondaryWindows windows_;
  std::string program_folder_;
  std::string current_database_path_;
  DatabaseTables tables_;
  Settings settings_;
  IniFile settings_file_;
  std::vector<FieldBinding*> bindings_;
  std::array<QLabel*, kStatusPanelCount> status_panels_{};
  bool first_activation_started_ = false;
  bool first_activation_done_ = false;
  bool tray_available_;
  bool tray_answers_clicks_ = false;

  // ---- contact register: browsing, editing, field assistance and links (register/main_form_*.cc) ----
 public:
  // On while the record-change refresh runs the contact's reminder scan; the
  // reminder table's own change handler stays still meanwhile.
  bool ReminderChangeGuard = false;

  // Browsing.
  void RacsTitleClick(int logical_column);
  void KeresoChange(const QString& text);
  void TC1Change(int index);
  // The record-change refresh: photo label, attachment list, due reminders of the current contact.
  void DS1DataChange();
  void FillAttachmentList(int azon);
  void ScanContactReminders(int azon);

  // Editing.
  void FelvetelGombClick();
  void ModositasGombClick();
  void RendbenGombClick();
  void MegsemGombClick();
  void TorlesGombClick();
  // F11: the message, then the menu command "Aktuális névjegy [F11]".
  void MarkForPrinting();
  void AktualisNevjegyClick();
  bool Editing() const;

  // Field assistance and links.
  void Mobil1_editExit();
  void Irsz_editExit();
  void Email_editClick();
  void Web_editClick();
  void MegjegyzesDblClick(const QPoint& position);
  void TerkepGombClick();
  void GooglGombClick();
  void SkypeGombClick();

 private:
  void ConnectRegister();
  void ConnectBrowsing();
  void ConnectEditing();
  void ConnectLinks();
  bool HandleFunctionKey(QKeyEvent* event);
  bool HandleMoveKey(QKeyEvent* event);
  void SetEditingMode(bool editing);
  // The e-mail and web boxes show the hand while their click opens them.
  void ShowLinkCursors();
  void ReturnToBrowsing();
  int CurrentAzon();
  void DeleteSideRows(TQhTable& table, const char* field, int azon);

  // Stops the record-change refresh before the tables go, whatever the order of destruction.
  struct ContactsObserver {
    TQhDataset* table = nullptr;
    int id = 0;
    ~ContactsObserver() {
      if (table != nullptr) table->RemoveObserver(id);
    }
  };
  ContactsObserver contacts_observer_;
  // ---- end of contact register ----
};

}  // namespace qht
