// The register's controls: made and laid out here, with their tab order. The
// grid's colours, the card's arrangement and the buttons' hints are the register's look.
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/accent_room.h"
#include "app/alphabet_tabs.h"
#include "app/dataset_model.h"
#include "app/field_binding.h"
#include "app/frame_icons.h"
#include "app/icon_button.h"
#include "register/contact_register.h"

namespace qht {
namespace {

// Used as both the minimum and the default section size of a fixed vertical header, so every row
// is exactly this many pixels tall.
constexpr int kGridRowHeight = 17;
// With UpDown1's step of 2 from the default 9, Up gives 11, 13 … 19, then 20 because 21 is clamped
// to the maximum; Down gives 8 because 7 is clamped to the minimum.
constexpr int kRemarkMinSize = 8;
constexpr int kRemarkMaxSize = 20;
constexpr int kRemarkDefaultSize = 9;

// Link-like look of the e-mail and web boxes.
const QColor kLinkBlue(0x00, 0x00, 0xff);
// The grid's colours: 3-D light and teal rows, the current row light with navy text.
const QColor kRowLight(0xe3, 0xe3, 0xe3);
// Teal is AlternateBase of the enabled grid and also the text of the current row while the grid is
// disabled.
const QColor kRowTeal(0x00, 0x80, 0x80);
// The faded teal replaces teal on the alternate rows while the grid is disabled.
const QColor kRowTealFaded(0x9c, 0xc9, 0xc9);
// Kept as the highlight in both states, so the current row stays visible while a contact is
// edited.
const QColor kCurrentRow(0xf0, 0xfb, 0xff);
const QColor kNavy(0x00, 0x00, 0x80);

// A box of one contact field, holding at most the field's size.
QLineEdit* MakeFieldEdit(QWidget* parent, const char* object_name, int max_length, Dialogs& dialogs) {
  // The box is made inside `parent`, so the card owns it.
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(object_name));
  // Qt cuts typed or pasted text beyond max_length characters.
  edit->setMaxLength(max_length);
  edit->setReadOnly(true);  // the contact changes only through Felvétel and Módosítás
  // The caller's dialogs object is passed on to RestrictToCp1250.
  RestrictToCp1250(edit, dialogs);
  return edit;
}

// A caption above its box, the way the contact card reads.
QWidget* Captioned(const QString& caption, QWidget* box, QWidget* beside = nullptr) {
  // The cell has no parent until a layout adds it, which reparents it to that layout's widget.
  auto* cell = new QWidget;
  auto* layout = new QVBoxLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  auto* label = new QLabel(caption, cell);
  // The buddy link lets a mnemonic in the caption move focus to the box.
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

QPushButton* MakeEditButton(QWidget* parent, const char* object_name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(object_name));
  button->setToolTip(hint);
  // Turns off auto-default, which would otherwise make a focused push button the default button in
  // a dialog.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

void ContactRegister::BuildSearchControls(QWidget* window) {
  // TC1 starts as a child of view_, the others of window; View later puts them all into view_'s
  // layout.
  TC1 = new AlphabetTabs(AlphabetLetters(), view_);
  TC1->setObjectName(QStringLiteral("TC1"));

  KeresoCim = new QLabel(QStringLiteral("&Gyorskereső:"), window);
  KeresoCim->setObjectName(QStringLiteral("KeresoCim"));
  Kereso = new QLineEdit(window);
  Kereso->setObjectName(QStringLiteral("Kereso"));
  Kereso->setToolTip(QStringLiteral("Írja be a keresett adat néhány betűjét!"));
  Kereso->setClearButtonEnabled(true);
  // KeresoChange converts this text with ToCp1250 and searches nothing when that fails.
  RestrictToCp1250(Kereso, state_.dialogs);
  KeresoCim->setBuddy(Kereso);
  KeresoCim2 = new QLabel(window);
  KeresoCim2->setObjectName(QStringLiteral("KeresoCim2"));
  // KeresoCim2 starts without text; the minimum width keeps its place in the search row.
  KeresoCim2->setMinimumWidth(80);
  GooglGomb =
      MakeIconButton(window, "GooglGomb", QStringLiteral("Keresés a weben a gyorskereső szövegére"), WebSearchIcon());

  Azon = new QLineEdit(window);
  Azon->setObjectName(QStringLiteral("Azon"));
  Azon->setReadOnly(true);
  // Azon is display only: read-only and reached by neither Tab nor click, so OrderFocus leaves it
  // out of the chain.
  Azon->setFocusPolicy(Qt::NoFocus);
  Azon->setAlignment(Qt::AlignRight);
  Azon->setFixedWidth(64);
  // A copy of Azon's palette gets the window background as its base and grey text, so the box
  // reads like a label.
  QPalette grey = Azon->palette();
  grey.setColor(QPalette::Base, window->palette().color(QPalette::Window));
  grey.setColor(QPalette::Text, QColor(0x60, 0x60, 0x60));
  Azon->setPalette(grey);
}

void ContactRegister::BuildGrid(QWidget* window) {
  Racs = new QTableView(window);
  Racs->setObjectName(QStringLiteral("Racs"));
  Racs->setAccessibleName(QStringLiteral("Névjegyek"));
  Racs->setAccessibleDescription(QStringLiteral("A kijelölt sor az aktuális névjegy; a fejlécre kattintva rendez."));
  // Cells are never edited in place; a click selects one whole row at a time.
  Racs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Racs->setSelectionBehavior(QAbstractItemView::SelectRows);
  Racs->setSelectionMode(QAbstractItemView::SingleSelection);
  Racs->setAlternatingRowColors(true);
  Racs->verticalHeader()->setMinimumSectionSize(kGridRowHeight);
  Racs->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  Racs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Racs->verticalHeader()->hide();  // the current row shows by its colour
  // Selecting a row does not highlight any column title.
  Racs->horizontalHeader()->setHighlightSections(false);
  // Tab leaves the grid like any other control; the arrows move inside it.
  Racs->setTabKeyNavigation(false);
  // Base and AlternateBase give the alternating light and teal rows (alternating colours are on);
  // TealRowTextDelegate makes the text white on the teal ones.
  QPalette grid_palette = Racs->palette();
  grid_palette.setColor(QPalette::Base, kRowLight);
  grid_palette.setColor(QPalette::AlternateBase, kRowTeal);
  grid_palette.setColor(QPalette::Highlight, kCurrentRow);
  grid_palette.setColor(QPalette::HighlightedText, kNavy);
  // While a contact is edited the grid is out of use, and looks it: both kinds of row fade.
  grid_palette.setColor(QPalette::Disabled, QPalette::Base, kRowLight.lighter(106));
  grid_palette.setColor(QPalette::Disabled, QPalette::AlternateBase, kRowTealFaded);
  grid_palette.setColor(QPalette::Disabled, QPalette::Highlight, kCurrentRow);
  // The current row keeps its colour when disabled, but its text turns teal instead of navy.
  grid_palette.setColor(QPalette::Disabled, QPalette::HighlightedText, kRowTeal);
  Racs->setPalette(grid_palette);
}

void ContactRegister::BuildCard(QWidget* window) {
  card_ = new QWidget(window);
  QWidget* card = card_;
  // Every field box is made on the card by the same helper with state_'s dialogs; the number is
  // the most characters the box holds.
  const auto field = [this, card](const char* name, int max_length) {
    return MakeFieldEdit(card, name, max_length, state_.dialogs);
  };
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
  // The e-mail and web boxes look like links: blue text and a pointing-hand cursor.
  for (QLineEdit* link : {Email_edit, Web_edit}) {
    QPalette blue = link->palette();
    blue.setColor(QPalette::Text, kLinkBlue);
    link->setPalette(blue);
    link->setCursor(Qt::PointingHandCursor);
  }
  // The postcode box holds 8 characters, so it is kept narrow.
  Irsz_edit->setMaximumWidth(70);

  SkypeGomb =
      MakeIconButton(card, "SkypeGomb", QStringLiteral("Hívás Skype-on a mobil 2 mezőben álló névre"), SkypeIcon());
  SkypeGomb->setCursor(Qt::PointingHandCursor);
  TerkepGomb = MakeIconButton(card, "TerkepGomb",
                              QStringLiteral("Utca (Bp.) vagy település megjelenítése WEB-es térképen"), MapIcon());

  // The four collector buttons share one tight row beside the e-mail box.
  auto* collector = new QWidget(card);
  auto* collector_layout = new QHBoxLayout(collector);
  collector_layout->setContentsMargins(0, 0, 0, 0);
  collector_layout->setSpacing(1);
  C_Gomb = MakeIconButton(collector, "C_Gomb", QStringLiteral("E-mail cím (Címzett) gyűjtőbe!"));
  C_Gomb->setText(QStringLiteral("&C"));
  M_Gomb = MakeIconButton(collector, "M_Gomb", QStringLiteral("E-mail cím (Másolat) gyűjtőbe!"));
  M_Gomb->setText(QStringLiteral("M"));
  T_Gomb = MakeIconButton(collector, "T_Gomb", QStringLiteral("E-mail cím (Titkos) gyűjtőbe!"));
  T_Gomb->setText(QStringLiteral("&T"));
  GyujtoGomb = MakeIconButton(collector, "GyujtoGomb", QStringLiteral("E-mail gyűjtő megjelenítése"), CollectorIcon());
  // All four get the same fixed 22×22 size and a frame drawn at all times, so the letters and the
  // icon line up.
  for (QToolButton* button : {C_Gomb, M_Gomb, T_Gomb, GyujtoGomb}) {
    button->setAutoRaise(false);
    button->setFixedSize(22, 22);
    collector_layout->addWidget(button);
  }
  // textChanged also fires when code sets the text, so EmailAddressChanged hears about each
  // contact shown, not only about typing.
  connect(Email_edit, &QLineEdit::textChanged, this, &ContactRegister::EmailAddressChanged);

  // Columns 0 and 1 hold the left half, column 2 is an empty gap at least 4 pixels wide, column 3
  // the right half.
  auto* grid = new QGridLayout(card);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);

  // Left: who the contact is and how to call; right: where to write and find it.
  grid->addWidget(Captioned(QStringLiteral("Név"), Nev_edit), 0, 0, 1, 2);
  grid->addWidget(Captioned(QStringLiteral("Titulus"), Titulus_edit), 1, 0);
  grid->addWidget(Captioned(QStringLiteral("Cég / Munkahely"), Ceg_edit), 1, 1);
  grid->addWidget(Captioned(QStringLiteral("Telefon (vezetékes)"), Telefon_edit), 2, 0);
  grid->addWidget(Captioned(QStringLiteral("Fax"), Fax_edit), 2, 1);
  grid->addWidget(Captioned(QStringLiteral("Telefon (mobil 1)"), Mobil1_edit), 3, 0);
  // The Skype button sits beside the second mobile box.
  grid->addWidget(Captioned(QStringLiteral("Tel. (mobil 2) / Skype"), Mobil2_edit, SkypeGomb), 3, 1);

  // Country, postcode and place share one cell with stretch 3, 0 and 4: the postcode keeps its
  // width (at most 70) and spare width splits 3 to 4 between country and place.
  auto* place = new QWidget(card);
  auto* place_layout = new QHBoxLayout(place);
  place_layout->setContentsMargins(0, 0, 0, 0);
  place_layout->setSpacing(6);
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
  // Column 3 alone has stretch 2, matching the 1 + 1 of the left columns.
  grid->setColumnStretch(3, 2);
}

void ContactRegister::BuildRemark(QWidget* window) {
  Megjegyzes = new Cp1250PlainTextEdit(state_.dialogs, window);
  Megjegyzes->setObjectName(QStringLiteral("Megjegyzes"));
  Megjegyzes->setAccessibleName(QStringLiteral("Megjegyzés"));
  // Tab typed in the remark is text, not a focus move.
  Megjegyzes->setTabChangesFocus(false);
  Megjegyzes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Read-only like the field boxes.
  Megjegyzes->setReadOnly(true);

  UpDown1 = new QSpinBox(window);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setAccessibleName(QStringLiteral("Megjegyzés betűmérete"));
  // The range is set before the value, so the default 9 lies inside it and is not clamped.
  UpDown1->setRange(kRemarkMinSize, kRemarkMaxSize);
  UpDown1->setSingleStep(2);
  UpDown1->setValue(kRemarkDefaultSize);
  UpDown1->setToolTip(QStringLiteral("Megjegyzés betűméretének növelése/csökkentése"));
  UpDown1->setSuffix(QStringLiteral(" pt"));
  connect(UpDown1, &QSpinBox::valueChanged, this, &ContactRegister::UpDown1Change);
  // setValue ran before the connect, so the default size never reached UpDown1Change; this call
  // applies the starting 9 pt to the remark.
  UpDown1Change(UpDown1->value());
}

void ContactRegister::BuildNavigatorAndButtons(QWidget* window) {
  DBN1 = new QWidget(window);
  DBN1->setObjectName(QStringLiteral("DBN1"));
  auto* navigator = new QHBoxLayout(DBN1);
  navigator->setContentsMargins(0, 0, 0, 0);
  navigator->setSpacing(1);
  DBN1_Elso = MakeIconButton(DBN1, "DBN1_Elso", QStringLiteral("Első"), NavigatorIcon(NavigatorStep::First));
  DBN1_Elozo = MakeIconButton(DBN1, "DBN1_Elozo", QStringLiteral("Előző"), NavigatorIcon(NavigatorStep::Prior));
  DBN1_Kovetkezo =
      MakeIconButton(DBN1, "DBN1_Kovetkezo", QStringLiteral("Következő"), NavigatorIcon(NavigatorStep::Next));
  DBN1_Utolso = MakeIconButton(DBN1, "DBN1_Utolso", QStringLiteral("Utolsó"), NavigatorIcon(NavigatorStep::Last));
  // The four navigator buttons get the same fixed 28×26 size and a frame drawn at all times.
  for (QToolButton* button : {DBN1_Elso, DBN1_Elozo, DBN1_Kovetkezo, DBN1_Utolso}) {
    button->setAutoRaise(false);
    button->setFixedSize(28, 26);
    navigator->addWidget(button);
  }

  // Each hint names the key that HandleFunctionKey or HandleMoveKey gives that button: F8, F2,
  // Del, F12 and Esc.
  FelvetelGomb =
      MakeEditButton(window, "FelvetelGomb", QStringLiteral("Felvétel"), QStringLiteral("Új adat felvétele [F8]"));
  ModositasGomb =
      MakeEditButton(window, "ModositasGomb", QStringLiteral("Módosítás"), QStringLiteral("Adat módosítása [F2]"));
  TorlesGomb = MakeEditButton(window, "TorlesGomb", QStringLiteral("Törlés"), QStringLiteral("Adat törlése [Del]"));
  RendbenGomb = MakeEditButton(window, "RendbenGomb", QStringLiteral("Rendben"), QStringLiteral("Rögzítés [F12]"));
  MegsemGomb = MakeEditButton(window, "MegsemGomb", QStringLiteral("Mégsem"), QStringLiteral("Visszavonás [ESC]"));
}

QWidget* ContactRegister::SearchRow(QWidget* beside_azon) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(KeresoCim);
  // Kereso's stretch 2 against the single stretch before Azon gives the search box two thirds of
  // the spare width and pushes Azon to the right end.
  layout->addWidget(Kereso, 2);
  layout->addWidget(KeresoCim2);
  layout->addWidget(GooglGomb);
  layout->addStretch(1);
  layout->addWidget(Azon);
  // beside_azon is optional; with null the row ends at Azon.
  if (beside_azon != nullptr) layout->addWidget(beside_azon);
  return row;
}

QWidget* ContactRegister::RemarkPage(std::initializer_list<QWidget*> below_size) {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Megjegyzes, 1);
  auto* side = new QVBoxLayout;
  side->setSpacing(4);
  side->addWidget(UpDown1);
  // The list is copied because OrderFocus, run later from View, needs these widgets; RemarkPage
  // must run before View for them to join the Tab chain.
  below_remark_size_.assign(below_size);
  for (QWidget* widget : below_size) side->addWidget(widget, 0, Qt::AlignHCenter);
  side->addStretch(1);
  layout->addLayout(side);
  return page;
}

// Navigator at the left, then the add, change and delete buttons at the right, and after a
// 12-pixel gap the buttons that finish an edit.
QWidget* ContactRegister::ButtonRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(DBN1);
  layout->addStretch(1);
  for (QPushButton* button : {FelvetelGomb, ModositasGomb, TorlesGomb}) layout->addWidget(button);
  layout->addSpacing(12);
  for (QPushButton* button : {RendbenGomb, MegsemGomb}) layout->addWidget(button);
  return row;
}

QWidget* ContactRegister::View(QWidget* pages, QWidget* beside_azon) {
  auto* layout = new QVBoxLayout(view_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(TC1);
  layout->addWidget(SearchRow(beside_azon));
  // Only the grid has a stretch factor, so extra height goes to it.
  layout->addWidget(Racs, 1);
  layout->addWidget(card_);
  layout->addWidget(pages);
  layout->addWidget(ButtonRow());
  // The focus order is set only now, when every control exists and sits in the layout.
  OrderFocus(pages);
  return view_;
}

// Tab goes through the controls as they are laid out: top to bottom, and in
// the card the left half before the right.
void ContactRegister::OrderFocus(QWidget* pages) {
  // pages sits between the card's last button and the remark, following the layout.
  std::vector<QWidget*> chain = {TC1,          Kereso,       GooglGomb,    Racs,         Nev_edit,   Titulus_edit,
                                 Ceg_edit,     Telefon_edit, Fax_edit,     Mobil1_edit,  Mobil2_edit, SkypeGomb,
                                 Email_edit,   C_Gomb,       M_Gomb,       T_Gomb,       GyujtoGomb, Web_edit,
                                 Orszag_edit,  Irsz_edit,    Helyseg_edit, Utca_edit,    TerkepGomb, pages,
                                 Megjegyzes,   UpDown1};
  // The widgets from RemarkPage follow UpDown1, as in the side column.
  chain.insert(chain.end(), below_remark_size_.begin(), below_remark_size_.end());
  chain.insert(chain.end(), {DBN1_Elso, DBN1_Elozo, DBN1_Kovetkezo, DBN1_Utolso, FelvetelGomb, ModositasGomb,
                             TorlesGomb, RendbenGomb, MegsemGomb});
  // Each neighbouring pair is linked, so n widgets take n − 1 calls: TC1 → Kereso, Kereso →
  // GooglGomb, and so on.
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ContactRegister::BindFields() {
  // Uses Racs and the boxes, so BuildGrid, BuildCard and BuildRemark must have run.
  RacsModel = new DatasetModel(tables_.T1, this);
  Racs->setModel(RacsModel);
  Racs->horizontalHeader()->setSectionsMovable(true);
  // When the table's current row changes, the grid follows and keeps the user's column, or column
  // 0 when there is none; the equality checks in both handlers stop each side from setting the
  // other back.
  connect(RacsModel, &DatasetModel::CurrentRowChanged, this, [this](int row) {
    if (row >= 0 && Racs->currentIndex().row() != row)
      Racs->setCurrentIndex(RacsModel->index(row, std::max(Racs->currentIndex().column(), 0)));
  });
  connect(Racs->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    // RecNo counts from 1 while model rows count from 0: choosing the fifth row (row 4) sets RecNo
    // 5; an invalid index or a closed table changes nothing.
    if (current.isValid() && tables_.T1.Active() && tables_.T1.RecNo() != current.row() + 1)
      tables_.T1.SetRecNo(current.row() + 1);
  });

  const std::pair<QLineEdit*, const char*> boxes[] = {
      {Nev_edit, "Nev"},       {Titulus_edit, "Titulus"}, {Ceg_edit, "Ceg"},         {Telefon_edit, "Telefon"},
      {Mobil1_edit, "Mobil1"}, {Mobil2_edit, "Mobil2"},   {Fax_edit, "Fax"},         {Email_edit, "Email"},
      {Orszag_edit, "Orszag"}, {Irsz_edit, "Irsz"},       {Helyseg_edit, "Helyseg"}, {Utca_edit, "Utca"},
      {Web_edit, "Web"}};
  // bindings_ collects the bindings, each tying one control to one T1 field.
  for (const auto& [box, field] : boxes) bindings_.push_back(new FieldBinding(tables_.T1, field, box));
  bindings_.push_back(new FieldBinding(tables_.T1, "Megjegyzes", Megjegyzes));
  // Unlike the others, Azon is bound with kAlwaysReadOnly; FelvetelGombClick sets a new contact's
  // Azon in code.
  bindings_.push_back(new FieldBinding(tables_.T1, "Azon", Azon, FieldBinding::kAlwaysReadOnly));
}

}  // namespace qht
