/*
 * Builds and runs the main window of the contact register. The constructor creates every control
 * in screen order: menu, alphabet tabs, search row, grid, contact card, pages, button row, status
 * bar and tray. It then centres the window, sets the program folder, routes table-load warnings,
 * binds the contact boxes and connects the register handlers. An application-wide event filter
 * sends each key press of this window to HandleKey once, at the control that first received it.
 * Showing or activating the window starts FirstActivation once, through a zero-delay timer, and
 * minimising hides the window to the tray when a tray exists.
 */
#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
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

#include "app/accent_room.h"
#include "app/dataset_model.h"
#include "app/field_binding.h"
#include "app/frame_icons.h"
#include "app/logo_form.h"
#include "printing/nyomtat_form.h"
#include "settings_ui/beallitas_form.h"

namespace qht {
namespace {

// Pixel widths of status panels 0…3, read by index in BuildStatusBar. The array is sized by
// kStatusPanelCount: a missing initializer becomes 0, and MakeStatusPanel then leaves that panel
// without a fixed width.
constexpr std::array<int, TMainForm::kStatusPanelCount> kStatusPanelWidths = {90, 140, 180, 50};
// Used as both the header's minimum and its default, so a larger minimum cannot keep the rows
// taller than 17 px.
constexpr int kGridRowHeight = 17;
constexpr int kRemarkMinSize = 8;
constexpr int kRemarkMaxSize = 20;
// With the spin box's step of 2, the size runs 9 → 11 → … → 19, then clamps to 20. Stepping down
// from 9 clamps to 8.
constexpr int kRemarkDefaultSize = 9;

// Link-like look of the e-mail and web boxes.
const QColor kLinkBlue(0x00, 0x00, 0xff);
// The grid's colours: 3-D light and teal rows, the current row light with navy text.
const QColor kRowLight(0xe3, 0xe3, 0xe3);
const QColor kRowTeal(0x00, 0x80, 0x80);
const QColor kCurrentRow(0xf0, 0xfb, 0xff);
const QColor kNavy(0x00, 0x00, 0x80);

// A box of one contact field, holding at most the field's size.
QLineEdit* MakeFieldEdit(QWidget* parent, const char* object_name, int max_length) {
  // Every edit the lambda in BuildContactFields makes is parented to the card, so the card's
  // layout and lifetime own it.
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(object_name));
  edit->setMaxLength(max_length);
  edit->setReadOnly(true);  // the contact changes only through Felvétel and Módosítás
  RestrictToCp1250(edit);
  return edit;
}

// A caption above its box, the way the contact card reads.
QWidget* Captioned(const QString& caption, QWidget* box, QWidget* beside = nullptr) {
  // Builds a borderless cell with the caption above and the box below. A non-null `beside` shares
  // a row with the box, and the box takes stretch 1 so the button keeps its own size. The buddy
  // lets a mnemonic in the caption move focus to the box.
  auto* cell = new QWidget;
  auto* layout = new QVBoxLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  auto* label = new QLabel(caption, cell);
  label->setBuddy(box);
  MakeRoomForAccents(label);  // "Út/Utca/Tér"
  layout->addWidget(label);
  if (beside == nullptr) {
    layout->addWidget(box);
  } else {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(box, 1);
    row->addWidget(beside);
    layout->addLayout(row);
  }
  return cell;
}

// The default empty icon suits the collector buttons, which show a letter set with setText
// instead.
QToolButton* MakeToolButton(QWidget* parent, const char* object_name, const QString& hint, const QIcon& icon = {}) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(object_name));
  button->setToolTip(hint);
  button->setIcon(icon);
  return button;
}

QPushButton* MakeEditButton(QWidget* parent, const char* object_name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(object_name));
  button->setToolTip(hint);
  // Pressing Enter elsewhere never turns into a click of these buttons through the default-button
  // mechanism.
  button->setAutoDefault(false);
  return button;
}

// A width of 0 or less leaves the panel unfixed. OsszRecPanel relies on this so it can stretch
// over the rest of the bar.
QLabel* MakeStatusPanel(QWidget* parent, const QString& object_name, int width) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(object_name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (width > 0) panel->setFixedWidth(width);
  return panel;
}

}  // namespace

// Tray availability is read once here; SetTrayAvailable can override it later.
TMainForm::TMainForm(Shell& shell, QWidget* parent)
    : QMainWindow(parent), shell_(shell), tray_available_(QSystemTrayIcon::isSystemTrayAvailable()) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromUtf8(kMainCaption));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kDefaultWidth, kDefaultHeight);

  BuildMenu();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);

  TC1 = new AlphabetTabs(AlphabetLetters(), central);
  TC1->setObjectName(QStringLiteral("TC1"));
  layout->addWidget(TC1);
  layout->addWidget(BuildSearchRow());

  Racs = new QTableView(central);
  Racs->setObjectName(QStringLiteral("Racs"));
  // Read-only, whole-row, single selection: at most one contact is selected at a time.
  Racs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Racs->setSelectionBehavior(QAbstractItemView::SelectRows);
  Racs->setSelectionMode(QAbstractItemView::SingleSelection);
  Racs->setAlternatingRowColors(true);
  Racs->verticalHeader()->setMinimumSectionSize(kGridRowHeight);
  Racs->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  Racs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Racs->verticalHeader()->hide();  // the current row shows by its colour
  Racs->horizontalHeader()->setHighlightSections(false);
  // With alternating row colours on, Base and AlternateBase give the light and teal stripes.
  // Highlight and HighlightedText override both for the selected row.
  QPalette grid_palette = Racs->palette();
  grid_palette.setColor(QPalette::Base, kRowLight);
  grid_palette.setColor(QPalette::AlternateBase, kRowTeal);
  grid_palette.setColor(QPalette::Highlight, kCurrentRow);
  grid_palette.setColor(QPalette::HighlightedText, kNavy);
  Racs->setPalette(grid_palette);
  // Stretch 1 gives the grid all spare height; the pages are capped at 170 px, and the other rows
  // keep their size hints.
  layout->addWidget(Racs, 1);

  layout->addWidget(BuildContactFields());
  layout->addWidget(BuildPages());
  layout->addWidget(BuildButtonRow());
  setCentralWidget(central);

  BuildStatusBar();
  BuildTray();
  // Runs after every row is laid out and the window is resized to 635×700. The window's centre is
  // therefore the screen's centre minus (317, 350).
  CentreOnScreen();

  // The trailing "/" lets callers append a file name directly.
  program_folder_ = QCoreApplication::applicationDirPath().toStdString() + "/";
  // Set before any table is loaded, so warnings from the database opening in FirstActivation reach
  // OnLoadWarning.
  tables_.SetLoadWarningHandler([this](const std::string& warning) { OnLoadWarning(warning); });
  // Both steps need the controls built above; the bindings attach to the contact boxes, and the
  // register connections to the buttons and grid.
  BindContactFields();
  ConnectRegister();

  // The window sees every key before its controls do.
  qApp->installEventFilter(this);
}

// Removed first, so no key reaches this form while its members are being destroyed.
TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  // The grid model and the bound boxes watch the tables, which go before the widgets do.
  for (FieldBinding* binding : bindings_) delete binding;
  // Deleting here, in the body, runs before the tables_ member is destroyed; the child widgets go
  // later, with the QMainWindow base.
  delete RacsModel;
}

void TMainForm::BuildMenu() {
  // Only Beállítások, Etikett and Kilépés are connected in this method.
  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  UjMenu = file->addAction(QStringLiteral("Új..."));
  MegnyitasMenu = file->addAction(QStringLiteral("Megnyitás..."));
  ImportMenu = file->addAction(QStringLiteral("Import (QHT 1.x)"));
  QMenu* export_menu = file->addMenu(QStringLiteral("Export"));
  ExcelExportMenu = export_menu->addAction(QStringLiteral("Excel file"));

  // Commands on the bar itself act on a click, like a menu title.
  BeallitasokMenu = menuBar()->addAction(QStringLiteral("Beállítások"));
  // A top-level action fires on a single click, with no drop-down menu.
  connect(BeallitasokMenu, &QAction::triggered, this, &TMainForm::BeallitasokClick);

  QMenu* printing = menuBar()->addMenu(QStringLiteral("Nyomtatás"));
  EtikettMenu = printing->addAction(QStringLiteral("Etikett"));
  connect(EtikettMenu, &QAction::triggered, this, &TMainForm::EtikettClick);
  AktualisNevjegyMenu = printing->addAction(QStringLiteral("Aktuális névjegy [F11]"));

  KilepesMenu = menuBar()->addAction(QStringLiteral("Kilépés"));
  connect(KilepesMenu, &QAction::triggered, this, &TMainForm::KilepesClick);
}

QWidget* TMainForm::BuildSearchRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);

  // The "&G" mnemonic, through the buddy below, puts Alt+G on the search box.
  KeresoCim = new QLabel(QStringLiteral("&Gyorskereső:"), row);
  KeresoCim->setObjectName(QStringLiteral("KeresoCim"));
  Kereso = new QLineEdit(row);
  Kereso->setObjectName(QStringLiteral("Kereso"));
  Kereso->setToolTip(QStringLiteral("Írja be a keresett adat néhány betűjét!"));
  Kereso->setClearButtonEnabled(true);
  RestrictToCp1250(Kereso);
  KeresoCim->setBuddy(Kereso);
  // Starts empty; the minimum width of 80 keeps the row from shifting when text is set.
  KeresoCim2 = new QLabel(row);
  KeresoCim2->setObjectName(QStringLiteral("KeresoCim2"));
  KeresoCim2->setMinimumWidth(80);
  GooglGomb = MakeToolButton(row, "GooglGomb", QStringLiteral("Keresés a weben a gyorskereső szövegére"),
                             WebSearchIcon());
  GooglGomb->setAutoRaise(true);

  // Display only: it is read-only and takes no focus, so Tab skips it. Its base takes the window
  // colour and grey text, so it reads like a label rather than an input.
  Azon = new QLineEdit(row);
  Azon->setObjectName(QStringLiteral("Azon"));
  Azon->setReadOnly(true);
  Azon->setFocusPolicy(Qt::NoFocus);
  Azon->setAlignment(Qt::AlignRight);
  Azon->setFixedWidth(64);
  QPalette grey = Azon->palette();
  grey.setColor(QPalette::Base, palette().color(QPalette::Window));
  grey.setColor(QPalette::Text, QColor(0x60, 0x60, 0x60));
  Azon->setPalette(grey);

  Image1 = new QLabel(row);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(24, 24);
  Image1->setScaledContents(true);

  layout->addWidget(KeresoCim);
  // Spare width splits 2:1 between the search box and the stretch before Azon.
  layout->addWidget(Kereso, 2);
  layout->addWidget(KeresoCim2);
  layout->addWidget(GooglGomb);
  layout->addStretch(1);
  layout->addWidget(Azon);
  layout->addWidget(Image1);
  return row;
}

QWidget* TMainForm::BuildContactFields() {
  auto* card = new QWidget;
  // The lambda captures the card so all thirteen edits share it as parent.
  const auto field = [card](const char* name, int max_length) { return MakeFieldEdit(card, name, max_length); };
  Nev_edit = field("Nev_edit", 50);
  Titulus_edit = field("Titulus_edit", 25);
  Ceg_edit = field("Ceg_edit", 50);
  Telefon_edit = field("Telefon_edit", 30);
  Mobil1_edit = field("Mobil1_edit", 20);
  Mobil2_edit = field("Mobil2_edit", 20);
  Fax_edit = field("Fax_edit", 20);
  Email_edit = field("Email_edit", 40);
  Orszag_edit = field("Orszag_edit", 20);
  Irsz_edit = field("Irsz_edit", 8);
  Helyseg_edit = field("Helyseg_edit", 25);
  Utca_edit = field("Utca_edit", 50);
  Web_edit = field("Web_edit", 40);

  Mobil2_edit->setToolTip(QStringLiteral("Mobil telefon szám vagy Skype név"));
  Email_edit->setToolTip(QStringLiteral("E-mail írásához kattintson a címre!"));
  Web_edit->setToolTip(QStringLiteral("A WEB-lap megnyitásához kattintson a link-re!"));
  for (QLineEdit* link : {Email_edit, Web_edit}) {
    QPalette blue = link->palette();
    blue.setColor(QPalette::Text, kLinkBlue);
    link->setPalette(blue);
    link->setCursor(Qt::PointingHandCursor);
  }
  // The postal code holds at most 8 characters, so the box need not grow with the column.
  Irsz_edit->setMaximumWidth(70);

  SkypeGomb = MakeToolButton(card, "SkypeGomb", QStringLiteral("Hívás Skype-on a mobil 2 mezőben álló névre"),
                             SkypeIcon());
  SkypeGomb->setAutoRaise(true);
  SkypeGomb->setCursor(Qt::PointingHandCursor);
  TerkepGomb = MakeToolButton(card, "TerkepGomb",
                              QStringLiteral("Utca (Bp.) vagy település megjelenítése WEB-es térképen"), MapIcon());
  TerkepGomb->setAutoRaise(true);

  auto* collector = new QWidget(card);
  auto* collector_layout = new QHBoxLayout(collector);
  collector_layout->setContentsMargins(0, 0, 0, 0);
  collector_layout->setSpacing(1);
  C_Gomb = MakeToolButton(collector, "C_Gomb", QStringLiteral("E-mail cím (Címzett) gyűjtőbe!"));
  C_Gomb->setText(QStringLiteral("&C"));
  M_Gomb = MakeToolButton(collector, "M_Gomb", QStringLiteral("E-mail cím (Másolat) gyűjtőbe!"));
  M_Gomb->setText(QStringLiteral("M"));
  T_Gomb = MakeToolButton(collector, "T_Gomb", QStringLiteral("E-mail cím (Titkos) gyűjtőbe!"));
  T_Gomb->setText(QStringLiteral("&T"));
  GyujtoGomb = MakeToolButton(collector, "GyujtoGomb", QStringLiteral("E-mail gyűjtő megjelenítése"),
                              CollectorIcon());
  for (QToolButton* button : {C_Gomb, M_Gomb, T_Gomb, GyujtoGomb}) {
    button->setFixedSize(22, 22);
    collector_layout->addWidget(button);
  }
  // The call after connect sets the starting state: empty text disables C, M and T. GyujtoGomb is
  // never touched, so the collector stays reachable.
  connect(Email_edit, &QLineEdit::textChanged, this, &TMainForm::Email_editChange);
  Email_editChange();

  auto* grid = new QGridLayout(card);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);

  // Left: who the contact is and how to call; right: where to write and find it.
  grid->addWidget(Captioned(QStringLiteral("Név"), Nev_edit), 0, 0, 1, 2);
  // Columns 0 and 1 hold the left half; Név spans both. Column 2 is a 4 px gap, and column 3 holds
  // the right half.
  grid->addWidget(Captioned(QStringLiteral("Titulus"), Titulus_edit), 1, 0);
  grid->addWidget(Captioned(QStringLiteral("Cég / Munkahely"), Ceg_edit), 1, 1);
  grid->addWidget(Captioned(QStringLiteral("Telefon (vezetékes)"), Telefon_edit), 2, 0);
  grid->addWidget(Captioned(QStringLiteral("Fax"), Fax_edit), 2, 1);
  grid->addWidget(Captioned(QStringLiteral("Telefon (mobil 1)"), Mobil1_edit), 3, 0);
  grid->addWidget(Captioned(QStringLiteral("Tel. (mobil 2) / Skype"), Mobil2_edit, SkypeGomb), 3, 1);

  auto* place = new QWidget(card);
  auto* place_layout = new QHBoxLayout(place);
  place_layout->setContentsMargins(0, 0, 0, 0);
  place_layout->setSpacing(6);
  // Stretches 3:0:4 let country and place share the extra width while the postal code keeps its
  // capped size.
  place_layout->addWidget(Captioned(QStringLiteral("Ország"), Orszag_edit), 3);
  place_layout->addWidget(Captioned(QStringLiteral("Irsz"), Irsz_edit), 0);
  place_layout->addWidget(Captioned(QStringLiteral("Helység:"), Helyseg_edit), 4);

  grid->addWidget(Captioned(QStringLiteral("E-mail"), Email_edit, collector), 0, 3);
  grid->addWidget(Captioned(QStringLiteral("WEB link"), Web_edit), 1, 3);
  grid->addWidget(place, 2, 3);
  grid->addWidget(Captioned(QStringLiteral("Út/Utca/Tér, házsz.:"), Utca_edit, TerkepGomb), 3, 3);
  // Both halves of the card grow alike.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(2, 4);
  grid->setColumnStretch(3, 2);
  return card;
}

QWidget* TMainForm::BuildPages() {
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  TS_m = new QWidget;
  TS_m->setObjectName(QStringLiteral("TS_m"));
  auto* remark_layout = new QHBoxLayout(TS_m);
  remark_layout->setContentsMargins(4, 4, 4, 4);
  Megjegyzes = new Cp1250PlainTextEdit(TS_m);
  Megjegyzes->setObjectName(QStringLiteral("Megjegyzes"));
  // Tab stays inside the remark when the box is editable, instead of moving focus.
  Megjegyzes->setTabChangesFocus(false);
  Megjegyzes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Megjegyzes->setReadOnly(true);
  remark_layout->addWidget(Megjegyzes, 1);

  auto* side = new QVBoxLayout;
  side->setSpacing(4);
  UpDown1 = new QSpinBox(TS_m);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setRange(kRemarkMinSize, kRemarkMaxSize);
  UpDown1->setSingleStep(2);
  UpDown1->setValue(kRemarkDefaultSize);
  UpDown1->setToolTip(QStringLiteral("Megjegyzés betűméretének növelése/csökkentése"));
  UpDown1->setSuffix(QStringLiteral(" pt"));
  // The value was set before connecting, so no signal fired. The direct call applies the starting
  // 9 pt.
  connect(UpDown1, &QSpinBox::valueChanged, this, &TMainForm::UpDown1Change);
  UpDown1Change(UpDown1->value());
  KepGomb = MakeToolButton(TS_m, "KepGomb", QStringLiteral("Névjegyhez tartozó kép megjelenítése/csatolása [F4]"),
                           PhotoIcon());
  KepGomb->setIconSize(QSize(32, 32));
  KepGomb->setAutoRaise(true);
  VanKep = new QLabel(QStringLiteral("(Nincs kép csatolva)"), TS_m);
  VanKep->setObjectName(QStringLiteral("VanKep"));
  side->addWidget(UpDown1);
  side->addWidget(KepGomb, 0, Qt::AlignHCenter);
  side->addWidget(VanKep);
  side->addStretch(1);
  remark_layout->addLayout(side);
  PageControl1->addTab(TS_m, QStringLiteral("Megjegyzés"));

  TS_f = new QWidget;
  TS_f->setObjectName(QStringLiteral("TS_f"));
  // The page gets an empty vertical layout, reachable as TS_f->layout().
  new QVBoxLayout(TS_f);
  PageControl1->addTab(TS_f, QStringLiteral("Csatolmányok"));

  TS_e = new QWidget;
  TS_e->setObjectName(QStringLiteral("TS_e"));
  auto* reminders_layout = new QHBoxLayout(TS_e);
  NevNapPanel = new QWidget(TS_e);
  NevNapPanel->setObjectName(QStringLiteral("NevNapPanel"));
  auto* name_days = new QVBoxLayout(NevNapPanel);
  name_days->setContentsMargins(0, 0, 0, 0);
  auto* name_day_title = new QLabel(QStringLiteral("Névnap"), NevNapPanel);
  name_day_title->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
  name_days->addWidget(name_day_title);
  Nn_ma = new QLabel(QStringLiteral("Ma"), NevNapPanel);
  Nn_holnap = new QLabel(QStringLiteral("Holnap"), NevNapPanel);
  Nn_dt = new QLabel(QStringLiteral("Datumra"), NevNapPanel);
  // Each pair couples a label with its object name, so naming and layout placement happen in one
  // loop.
  for (auto [label, name] : {std::pair{Nn_ma, "Nn_ma"}, {Nn_holnap, "Nn_holnap"}, {Nn_dt, "Nn_dt"}}) {
    label->setObjectName(QString::fromLatin1(name));
    name_days->addWidget(label);
  }
  name_days->addStretch(1);
  // Starts hidden. The stretch added before it keeps the panel at the right edge once it shows.
  NevNapPanel->hide();
  reminders_layout->addStretch(1);
  reminders_layout->addWidget(NevNapPanel);
  PageControl1->addTab(TS_e, QStringLiteral("Emlékeztetők"));

  // The height range 120…170 stops the pages from taking height the grid's stretch would otherwise
  // get.
  PageControl1->setMinimumHeight(120);
  PageControl1->setMaximumHeight(170);
  return PageControl1;
}

QWidget* TMainForm::BuildButtonRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);

  DBN1 = new QWidget(row);
  DBN1->setObjectName(QStringLiteral("DBN1"));
  auto* navigator = new QHBoxLayout(DBN1);
  navigator->setContentsMargins(0, 0, 0, 0);
  navigator->setSpacing(1);
  DBN1_Elso = MakeToolButton(DBN1, "DBN1_Elso", QStringLiteral("Első"), NavigatorIcon(NavigatorStep::First));
  DBN1_Elozo = MakeToolButton(DBN1, "DBN1_Elozo", QStringLiteral("Előző"), NavigatorIcon(NavigatorStep::Prior));
  DBN1_Kovetkezo =
      MakeToolButton(DBN1, "DBN1_Kovetkezo", QStringLiteral("Következő"), NavigatorIcon(NavigatorStep::Next));
  DBN1_Utolso = MakeToolButton(DBN1, "DBN1_Utolso", QStringLiteral("Utolsó"), NavigatorIcon(NavigatorStep::Last));
  for (QToolButton* button : {DBN1_Elso, DBN1_Elozo, DBN1_Kovetkezo, DBN1_Utolso}) {
    button->setFixedSize(28, 26);
    navigator->addWidget(button);
  }

  FelvetelGomb = MakeEditButton(row, "FelvetelGomb", QStringLiteral("Felvétel"), QStringLiteral("Új adat felvétele [F8]"));
  ModositasGomb =
      MakeEditButton(row, "ModositasGomb", QStringLiteral("Módosítás"), QStringLiteral("Adat módosítása [F2]"));
  TorlesGomb = MakeEditButton(row, "TorlesGomb", QStringLiteral("Törlés"), QStringLiteral("Adat törlése [Del]"));
  RendbenGomb = MakeEditButton(row, "RendbenGomb", QStringLiteral("Rendben"), QStringLiteral("Rögzítés [F12]"));
  MegsemGomb = MakeEditButton(row, "MegsemGomb", QStringLiteral("Mégsem"), QStringLiteral("Visszavonás [ESC]"));

  layout->addWidget(DBN1);
  layout->addStretch(1);
  // The three record commands sit together; a 12 px gap sets off the confirm and cancel pair.
  for (QPushButton* button : {FelvetelGomb, ModositasGomb, TorlesGomb}) layout->addWidget(button);
  layout->addSpacing(12);
  for (QPushButton* button : {RendbenGomb, MegsemGomb}) layout->addWidget(button);
  return row;
}

void TMainForm::BuildStatusBar() {
  Lablec = statusBar();
  Lablec->setObjectName(QStringLiteral("Lablec"));
  Lablec->setSizeGripEnabled(true);
  for (int i = 0; i < kStatusPanelCount; ++i) {
    // Panels are added as normal status-bar widgets, so a temporary status message covers them
    // while it shows.
    status_panels_[i] = MakeStatusPanel(Lablec, QStringLiteral("LablecPanel%1").arg(i), kStatusPanelWidths[i]);
    Lablec->addWidget(status_panels_[i]);
  }
  // Panel 3 is the narrowest, at 50 px, and is centred.
  status_panels_[3]->setAlignment(Qt::AlignCenter);
  OsszRecPanel = MakeStatusPanel(Lablec, QStringLiteral("OsszRecPanel"), 0);
  OsszRecPanel->setToolTip(QStringLiteral("Bejegyzések száma"));
  OsszRecPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Stretch 1 gives the record count all width the four fixed panels leave, right-aligned.
  Lablec->addWidget(OsszRecPanel, 1);
}

void TMainForm::BuildTray() {
  TrayIcon = new QSystemTrayIcon(this);
  TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
  TrayIcon->setToolTip(QStringLiteral("QHT Z.E.T."));
  const QIcon program_icon = QApplication::windowIcon();
  // The application icon set at start-up is reused; if it is null, the fallback keeps the tray
  // from showing a blank icon.
  TrayIcon->setIcon(program_icon.isNull() ? FallbackProgramIcon() : program_icon);
  TrayMenu = new QMenu(this);
  TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
  TrayHivotar = TrayMenu->addAction(QStringLiteral("Hívótár"));
  TrayMenu->addSeparator();
  TrayKilepes = TrayMenu->addAction(QStringLiteral("Kilépés a programból"));
  TrayIcon->setContextMenu(TrayMenu);
  connect(TrayHivotar, &QAction::triggered, this, &TMainForm::ShowFromTray);
  connect(TrayKilepes, &QAction::triggered, this, &TMainForm::KilepesClick);
  connect(TrayIcon, &QSystemTrayIcon::activated, this, &TMainForm::TrayIconActivated);
  // The menu and connections exist even without a tray; only the icon's visibility depends on it.
  if (tray_available_) TrayIcon->show();
}

void TMainForm::CentreOnScreen() {
  // With no primary screen the window keeps its current position.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    move(available.center() - QPoint(width() / 2, height() / 2));
  }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses sent to widgets are considered; every other event goes to the base filter.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    // A key ignored by a control travels on to its parents; take it only
    // where it was first delivered.
    auto* widget = static_cast<QWidget*>(watched);
    // An ignored key is sent again to each parent in turn, and the filter sees every delivery.
    // Comparing with the focus widget (or with the form when nothing has focus) runs HandleKey
    // once per press.
    const QWidget* first_receiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    // The window() test skips keys of other top-level windows, such as dialogs parented to this
    // form. A true result from HandleKey swallows the key.
    if (widget == first_receiver && widget->window() == this) return HandleKey(static_cast<QKeyEvent*>(event));
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The base handler runs first so the window's state is already updated here.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_available_) {
    // Hiding from inside the state change confuses some window managers.
    QTimer::singleShot(0, this, &TMainForm::HideToTray);
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Every activation after the first reapplies the phone highlight. StartFirstActivation returns
    // at once after its first call.
    if (first_activation_done_) ApplyPhoneHighlight();
    StartFirstActivation();
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Either this or the first activation may start the first-run work first; the flag in
  // StartFirstActivation makes the other a no-op.
  ShowingSteps();
  // Without a window manager the window may never become active; the start-up
  // must not wait for that.
  StartFirstActivation();
}

void TMainForm::StartFirstActivation() {
  // The flag is set before the timer, so a show followed by an activation queues FirstActivation
  // only once.
  if (first_activation_started_) return;
  first_activation_started_ = true;
  // Out of the event at hand first: the splash runs an event loop of its own.
  QTimer::singleShot(0, this, &TMainForm::FirstActivation);
}

void TMainForm::HideToTray() {
  // The window may have been restored between the minimise and this deferred call; then it stays
  // visible.
  if (!isMinimized()) return;
  hide();
  // Single and double clicks on the icon act only while the window is hidden here; the tray menu
  // works in every state.
  tray_answers_clicks_ = true;
}

void TMainForm::ShowFromTray() {
  // Cleared first: once the window is back, clicks on the icon do nothing until the next hide.
  tray_answers_clicks_ = false;
  // showNormal clears the minimised state; show, raise and activate then bring the window to the
  // front.
  if (isMinimized() || isHidden()) showNormal();
  show();
  raise();
  activateWindow();
}

void TMainForm::TrayIconActivated(QSystemTrayIcon::ActivationReason reason) {
  if (!tray_answers_clicks_) return;
  // Only a single or double click restores the window; the context-menu request is left to the
  // tray menu.
  if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) ShowFromTray();
}

void TMainForm::BeallitasokClick() {
  // The window pointers arrive through SetSecondaryWindows after construction; until then the
  // command does nothing. The dialog runs modally.
  if (windows_.beallitas != nullptr) windows_.beallitas->exec();
}

void TMainForm::EtikettClick() {
  if (windows_.nyomtat != nullptr) windows_.nyomtat->exec();
}

void TMainForm::KilepesClick() {
  // The icon is hidden first so it does not linger after the window closes; close() still goes
  // through closeEvent.
  TrayIcon->hide();
  close();
}

void TMainForm::Email_editChange() {
  const bool has_address = !Email_edit->text().isEmpty();
  // Any non-empty text enables all three collector buttons, even if the text is not a valid
  // address.
  for (QToolButton* button : {C_Gomb, M_Gomb, T_Gomb}) button->setEnabled(has_address);
}

void TMainForm::UpDown1Change(int size) {
  // Only the point size changes; the family and style of the remark's current font are kept.
  QFont font = Megjegyzes->font();
  font.setPointSize(size);
  Megjegyzes->setFont(font);
}

}  // namespace qht
