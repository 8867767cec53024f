/*
 * Displays email_collection through a CollectorModel in a single-selection grid and edits it only
 * through that model. Collect appends and selects; the type buttons retype the current entry.
 * Delete removes the current entry, or with cbMind checked and confirmed, all entries. The status
 * line is rewritten on each insert, removal and reset of the model. The send button sorts the
 * entries by type, builds one mailto text from them and hands it to the shell, closing the window
 * only when the shell accepts it.
 */
#include "extras/email_gyujto_form.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "app/count_format.h"
#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/shell/shell.h"
#include "extras/collector_model.h"
#include "extras/mailto_text.h"

namespace qht {
namespace {

QPushButton* MakeButton(QWidget* parent, const char* object_name, const QString& caption, const char* hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(object_name));
  button->setToolTip(QString::fromUtf8(hint));
  // These buttons act only when clicked or through their shortcut, never as a default button
  // taking Enter.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TEmailGyujtoForm::TEmailGyujtoForm(ProgramState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      model_(new CollectorModel(state.email_collection, this)) {
  setObjectName(QStringLiteral("EmailGyujtoForm"));
  setWindowTitle(QStringLiteral("Email gyűjtő"));
  setFixedWidth(kFixedWidth);
  setMinimumHeight(kMinimumHeight);
  resize(kFixedWidth, kInitialHeight);

  BuildGrid();
  Lablec = new QLabel(this);
  Lablec->setObjectName(QStringLiteral("Lablec"));
  Lablec->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 2);
  layout->setSpacing(4);
  layout->addWidget(emailGrid, 1);
  layout->addWidget(BuildButtons());
  layout->addWidget(Lablec);
  ConnectKeys();

  // The count follows every change, so it is right whenever the window is seen.
  for (auto signal : {&CollectorModel::rowsInserted, &CollectorModel::rowsRemoved})
    connect(model_, signal, this, &TEmailGyujtoForm::WriteStatusLine);
  connect(model_, &CollectorModel::modelReset, this, &TEmailGyujtoForm::WriteStatusLine);
  WriteStatusLine();

  // Centres the window in the primary screen's available area; without a primary screen the window
  // keeps its default place.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TEmailGyujtoForm::BuildGrid() {
  emailGrid = new QTableView(this);
  emailGrid->setObjectName(QStringLiteral("emailGrid"));
  emailGrid->setAccessibleName(QStringLiteral("Összegyűjtött e-mail címek"));
  emailGrid->setModel(model_);
  emailGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  emailGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  emailGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  emailGrid->verticalHeader()->hide();
  // Each row is the font's height plus 6 pixels.
  emailGrid->verticalHeader()->setDefaultSectionSize(emailGrid->fontMetrics().height() + 6);
  // 36 + 296 = 332 pixels of columns fit inside the fixed width of 376.
  emailGrid->setColumnWidth(CollectorModel::kTipus, 36);
  emailGrid->setColumnWidth(CollectorModel::kEmail, 296);
}

QWidget* TEmailGyujtoForm::BuildButtons() {
  auto* row = new QWidget(this);
  TorlesGomb = MakeButton(row, "TorlesGomb", QStringLiteral("Törlés"), "Adat törlése [Del]");
  // The ampersand makes * the box's mnemonic character.
  cbMind = new QCheckBox(QStringLiteral("&*"), row);
  cbMind->setObjectName(QStringLiteral("cbMind"));
  cbMind->setToolTip(QStringLiteral("Összes törlése"));
  C_Gomb = MakeButton(row, "C_Gomb", QStringLiteral("C"), "E-mail cím (Címzett) gyűjtőbe!");
  M_Gomb = MakeButton(row, "M_Gomb", QStringLiteral("M"), "E-mail cím (Másolat) gyűjtőbe!");
  T_Gomb = MakeButton(row, "T_Gomb", QStringLiteral("T"), "E-mail cím (Titkos) gyűjtőbe!");
  RendbenGomb =
      MakeButton(row, "RendbenGomb", QStringLiteral("E-mail"), "Kigyűjtött e-mail címek levelezőprogramba másolása");
  MegsemGomb = MakeButton(row, "MegsemGomb", QStringLiteral("&Kilépés"), "Kilépés");
  // The three type buttons are narrowed to 26 pixels each, enough for their one letter.
  for (QPushButton* type_button : {C_Gomb, M_Gomb, T_Gomb}) type_button->setFixedWidth(26);

  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  layout->addWidget(TorlesGomb);
  layout->addWidget(cbMind);
  layout->addSpacing(6);
  for (QPushButton* type_button : {C_Gomb, M_Gomb, T_Gomb}) layout->addWidget(type_button);
  layout->addStretch(1);
  layout->addWidget(RendbenGomb);
  layout->addWidget(MegsemGomb);

  connect(TorlesGomb, &QPushButton::clicked, this, &TEmailGyujtoForm::TorlesGombClick);
  connect(C_Gomb, &QPushButton::clicked, this, &TEmailGyujtoForm::C_GombClick);
  connect(M_Gomb, &QPushButton::clicked, this, &TEmailGyujtoForm::M_GombClick);
  connect(T_Gomb, &QPushButton::clicked, this, &TEmailGyujtoForm::T_GombClick);
  connect(RendbenGomb, &QPushButton::clicked, this, &TEmailGyujtoForm::RendbenGombClick);
  connect(MegsemGomb, &QPushButton::clicked, this, &TEmailGyujtoForm::MegsemGombClick);
  return row;
}

// Delete and F12 act wherever the focus is in the window.
void TEmailGyujtoForm::ConnectKeys() {
  auto* delete_key = new QShortcut(QKeySequence(Qt::Key_Delete), this);
  connect(delete_key, &QShortcut::activated, this, &TEmailGyujtoForm::TorlesGombClick);
  auto* send_key = new QShortcut(QKeySequence(Qt::Key_F12), this);
  connect(send_key, &QShortcut::activated, this, &TEmailGyujtoForm::RendbenGombClick);
}

bool TEmailGyujtoForm::Collect(char type, const std::string& email) {
  // The model refuses an address already collected. Otherwise the new last row is selected, so the
  // type buttons act on it.
  if (!model_->Add(type, email)) return false;
  emailGrid->selectRow(model_->rowCount() - 1);
  return true;
}

void TEmailGyujtoForm::ShowInFront() {
  show();
  raise();
  activateWindow();
}

void TEmailGyujtoForm::TorlesGombClick() {
  if (model_->Empty()) return;
  if (!cbMind->isChecked()) {
    // Removes the current entry, or the first when none is current. Selecting the same index then
    // lands on the entry that followed; removing row 1 of three selects the former row 2.
    model_->RemoveAt(CurrentRow());
    emailGrid->selectRow(CurrentRow());
  } else if (state_.dialogs.Uzenet(QStringLiteral("Megerősítés"), QStringLiteral("Az gyűjtő összes bejegyzését törli?"),
                                   'K')) {
    model_->Clear();
  }
}

void TEmailGyujtoForm::Retype(char type) {
  // With no current row, the first entry is retyped.
  if (!model_->Empty()) model_->SetTypeAt(CurrentRow(), type);
}

void TEmailGyujtoForm::RendbenGombClick() {
  // Sorting comes first, so the mailto text lists the addresses grouped by type.
  model_->SortByType();
  if (model_->Empty()) return;
  // The desktop's mail program takes the one new message; what it does with it is its own business.
  if (state_.shell.OpenItem(FromCp1250(MailtoText(state_.email_collection.Entries())), ShowMode::Maximized)) {
    close();
    return;
  }
  // The addresses stay collected and the window open, so that the mail can be sent again.
  state_.dialogs.Uzenet(QStringLiteral("Hiba"),
                        QStringLiteral("A levelezőprogram nem indítható el, vagy nem vette át a levelet.\r"
                                       "A kigyűjtött címek megmaradtak."),
                        'H');
}

int TEmailGyujtoForm::CurrentRow() const {
  const QModelIndex current = emailGrid->currentIndex();
  return current.isValid() ? current.row() : 0;
}

void TEmailGyujtoForm::WriteStatusLine() {
  // A system group separator that Windows-1250 can't hold is replaced by a space.
  const std::string separator = ToCp1250(QLocale::system().groupSeparator()).value_or(" ");
  // The count is read from the collection itself, not from the model's rows.
  const auto count = static_cast<std::int64_t>(state_.email_collection.Entries().size());
  Lablec->setText(QStringLiteral("Kigyűjtve: ") + FromCp1250(FormatCount(count, separator)) + QStringLiteral(" db."));
}

}  // namespace qht
