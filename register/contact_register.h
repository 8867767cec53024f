#pragma once
// The contact register: the alphabet tabs, the quick search, the grid, the
// contact card, the remark, the navigator and the editing buttons, with
// browsing, ordering, adding, changing and deleting contacts, the field
// completions and the links to outside programs. The register lays its
// controls out and orders their tab chain itself; the main window places the
// whole and hands it the keys; everything they do happens here.
#include <QObject>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "app/cp1250_input.h"
#include "app/program_state.h"
#include "app/set_consistency.h"

class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace qht {

class AlphabetTabs;
class DatasetModel;
class FieldBinding;

// The status bar panels the register writes: its mode, the ordering field,
// the database's name and the number of contacts.
struct RegisterStatus {
  QLabel* mode = nullptr;
  QLabel* ordering = nullptr;
  QLabel* database = nullptr;
  QLabel* count = nullptr;
};

inline constexpr char kBrowsingText[] = "Böngészés...";

class ContactRegister : public QObject {
  Q_OBJECT
 public:
  // The controls are made as children of `window`, which places them.
  ContactRegister(ProgramState& state, const RegisterStatus& status, QWidget* window);
  ~ContactRegister() override;

  // ---- start and settings ----
  // The grid's default column widths, from the grid's font, put into `settings`.
  void PutDefaultColumnWidths(Settings& settings) const;
  // The grid's columns and widths and the remark's size, from the settings.
  void ApplySettings();
  // The grid's columns, widths and ordering, the remark's size and the database path, into the settings.
  void CollectSettings();
  // Opens the database the settings remember (or the default one) ordered by
  // the remembered column. False when no database could be opened: the
  // program cannot go on.
  bool OpenDatabaseAtStart();
  // "Adatbázis: " and the open database's file name in its status panel.
  void ShowDatabaseName();
  // Opens the side tables beside the current database; each missing or
  // unreadable one is reported and stays out of use.
  void OpenSideTables();

  // ---- looks that follow the state ----
  // Every text the mode panel and the ordering panel can show.
  static QStringList ModeTexts();
  static QStringList OrderingTexts();
  // The grid's column of `position` orders the contacts: its title, the status panel, the search caption.
  void MarkOrderingColumn(int position);
  QString OrderingFieldName() const;
  void ShowRecordCount();
  void ApplyPhoneHighlight();
  void ApplyLinkLook();
  // The collector's buttons need an address in the e-mail box.
  bool HasEmailAddress() const;
  void UpDown1Change(int size);
  bool Browsing() const { return tables_.Mode() == ContactMode::kBrowsing; }
  bool Editing() const { return !Browsing(); }
  // The status text and the browsing controls show the contacts table's mode.
  void FollowMode();

  // ---- browsing ----
  void RacsTitleClick(int logical_column);
  void KeresoChange(const QString& text);
  void TC1Change(int index);
  // The record-change refresh: what hangs on the current contact is shown anew.
  void DS1DataChange();

  // ---- editing ----
  void FelvetelGombClick();
  void ModositasGombClick();
  void RendbenGombClick();
  void MegsemGombClick();
  void TorlesGombClick();
  // Ending the program while a contact is being added or changed: asks
  // whether to save it. False when the program should stay (called off, or
  // the save was refused).
  bool FinishEditingBeforeExit();
  // F11: the message, then the menu command "Aktuális névjegy [F11]".
  void MarkForPrinting();
  void AktualisNevjegyClick();
  // F3.
  void FocusSearch();

  // ---- field assistance and links ----
  void Mobil1_editExit();
  void Irsz_editExit();
  void Email_editClick();
  void Web_editClick();
  void MegjegyzesDblClick(const QPoint& position);
  void TerkepGombClick();
  void GooglGombClick();
  void SkypeGombClick();

  // The remark with its size control, `below_size` under that: a page for the window's page control.
  QWidget* RemarkPage(std::initializer_list<QWidget*> below_size);
  // The register as the window shows it: the alphabet tabs, the search row
  // (`beside_azon` at its end), the grid, the card, the window's `pages`
  // (the remark's page among them) and the navigator with the buttons, in
  // that order for Tab too.
  QWidget* View(QWidget* pages, QWidget* beside_azon);

  // ---- controls, by the program's names ----
  AlphabetTabs* TC1;
  QLabel* KeresoCim;
  QLineEdit* Kereso;
  QLabel* KeresoCim2;
  QToolButton* GooglGomb;
  QLineEdit* Azon;
  QTableView* Racs;
  DatasetModel* RacsModel;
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
  Cp1250PlainTextEdit* Megjegyzes;
  QSpinBox* UpDown1;
  QWidget* DBN1;
  QToolButton* DBN1_Elso;
  QToolButton* DBN1_Elozo;
  QToolButton* DBN1_Kovetkezo;
  QToolButton* DBN1_Utolso;
  QPushButton* FelvetelGomb;
  QPushButton* ModositasGomb;
  QPushButton* TorlesGomb;
  QPushButton* RendbenGomb;
  QPushButton* MegsemGomb;

 signals:
  // F11 or the menu command: the label window, with the marked contact.
  void LabelPrintRequested();
  // Another contact is shown while browsing (`azon` 0 and `has_contact`
  // false when there is none): its photo mark, attachments and reminders follow.
  void ContactShown(int azon, bool has_contact);
  // The contacts table's mode changed (browsing, changing, adding).
  void ModeChanged(ContactMode mode);
  // A contact was deleted with the rows that hung on it.
  void ContactDeleted();
  // The side tables of the current database were opened (or found missing).
  void SideTablesOpened();
  // The e-mail box's text changed (typed, or another contact shown).
  void EmailAddressChanged();

 private:
  void BuildSearchControls(QWidget* window);
  void BuildGrid(QWidget* window);
  void BuildCard(QWidget* window);
  void BuildRemark(QWidget* window);
  void BuildNavigatorAndButtons(QWidget* window);
  QWidget* SearchRow(QWidget* beside_azon);
  QWidget* ButtonRow();
  void OrderFocus(QWidget* pages);
  void BindFields();
  void ConnectBrowsing();
  void ConnectEditing();
  void ConnectLinks();

  // The e-mail and web boxes show the hand while their click opens them.
  void ShowLinkCursors();
  // OK by key leaves no box: the box being typed in is completed as leaving it would.
  void CompleteFocusedBox();
  // Runs `body` on the contacts file; its error is shown naming the file. False when it failed.
  template <typename Body>
  bool WithContactsFile(Body&& body);
  // The warning of a table read only in part: the file, what could be read, where the original is kept.
  void ShowDamage(const TQhTable& table, const std::string& warning);

  ProgramState& state_;
  DatabaseTables& tables_;
  RegisterStatus status_;
  QWidget* window_;
  // The register's part of the window, made first: the alphabet tabs are
  // born in it, since moving a control to another parent later polishes it
  // and its thirty tabs all over again.
  QWidget* view_;
  QWidget* card_ = nullptr;
  std::vector<QWidget*> below_remark_size_;
  std::vector<FieldBinding*> bindings_;
  HighestNumbers highest_numbers_;  // a new contact's number

  // Stops the record-change refresh before the tables go, whatever the order of destruction.
  struct ContactsObserver {
    TQhDataset* table = nullptr;
    int id = 0;
    ~ContactsObserver() {
      if (table != nullptr) table->RemoveObserver(id);
    }
  };
  ContactsObserver contacts_observer_;
};

}  // namespace qht
