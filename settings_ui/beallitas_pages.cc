// The settings dialog's tabs and controls, laid out.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "app/cp1250_input.h"
#include "printing/label_layout.h"
#include "printing/label_text.h"
#include "settings_ui/beallitas_form.h"

namespace qht {
namespace {

// Upper bound of every millimetre edit made by MillimetreEdit; the lower bound is always 0.
constexpr double kMostMillimetres = 297.0;

// An A4 sheet with a few labels on it, for the margins set round it.
class SheetPicture : public QWidget {
 public:
  explicit SheetPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 170); }

 protected:
  // Redrawn at each paint from the widget's current size, so the sheet follows any resizing of the
  // page.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Takes the smaller of the two pixels-per-millimetre ratios so the whole sheet fits on both
    // axes. The 2 pixels taken off leave room for the 1-pixel pen on each edge. For example, a
    // 122-pixel-wide widget gives 120 / kSheetWidthMm pixels per millimetre across.
    const double scale = std::min((width() - 2) / kSheetWidthMm, (height() - 2) / kSheetHeightMm);
    const QSizeF sheet(kSheetWidthMm * scale, kSheetHeightMm * scale);
    // Centres the scaled sheet, so the axis that did not limit the scale gets equal empty space on
    // both sides.
    const QRectF page(QPointF((width() - sheet.width()) / 2, (height() - sheet.height()) / 2), sheet);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    // The margins, dashed inside the sheet's edge.
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The dashed inset is a fixed 8% of the width and 6% of the height. It does not follow the
    // values in the margin edits.
    p.drawRect(page.adjusted(sheet.width() * 0.08, sheet.height() * 0.06, -sheet.width() * 0.08,
                             -sheet.height() * 0.06));
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    // The text is drawn bold over the centre of the whole sheet, inside the dashed margin
    // rectangle.
    p.drawText(page, Qt::AlignCenter, QStringLiteral("(A4)"));
  }
};

// Builds every millimetre edit on both size pages, so all share the 0 to kMostMillimetres range
// and the " mm" suffix. The object name is set so the control can be found by name.
QDoubleSpinBox* MillimetreEdit(QWidget* parent, const char* name, int decimals, const QString& hint) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setDecimals(decimals);
  edit->setRange(0.0, kMostMillimetres);
  // One decimal gives steps of 0.5 mm, as on the margin edits. Any other count of decimals gives
  // steps of 0.1 mm, as on the label height with 2 decimals.
  edit->setSingleStep(decimals == 1 ? 0.5 : 0.1);
  edit->setSuffix(QStringLiteral(" mm"));
  edit->setToolTip(hint);
  return edit;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  // Like the other builders, names the object after the member that will hold it.
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  // Enter moves between the controls; it never presses a button.
  button->setAutoDefault(false);
  return button;
}

// Every free-text edit on these pages is made here, so each gets the same RestrictToCp1250
// treatment with the form's dialogs.
QLineEdit* MakeTextEdit(QWidget* parent, const char* name, Dialogs& dialogs) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  RestrictToCp1250(edit, dialogs);
  return edit;
}

// A caption above its control, the caption's letter leading to it.
QWidget* Captioned(const QString& caption, QWidget* control) {
  // Made without a parent. Adding it to a layout later reparents it to that layout's widget.
  auto* cell = new QWidget;
  auto* layout = new QVBoxLayout(cell);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* label = new QLabel(caption, cell);
  // The buddy makes a caption's &-marked letter move the focus to the control. For example, "Cimke
  // &magassága:" makes Alt+M focus CMagassag. Clicking the caption does not do this.
  label->setBuddy(control);
  layout->addWidget(label);
  layout->addWidget(control);
  return cell;
}

QLabel* Tip(const QString& text, QWidget* parent) {
  // Only the caller's text is escaped, so a "<" or "&" in it shows literally while the bold
  // "Tipp:" prefix stays markup.
  auto* tip = new QLabel(QStringLiteral("<b>Tipp:</b> ") + text.toHtmlEscaped(), parent);
  tip->setWordWrap(true);
  return tip;
}

QComboBox* MakeFieldList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  // Keeps the list at least 12 characters wide, so it does not shrink to fit its shortest field
  // name.
  list->setMinimumContentsLength(12);
  return list;
}

// Tab goes through a page as it reads, top to bottom and left to right; a
// captioned control would otherwise come after the plain ones, where its
// caption's cell joined the page.
void OrderFocus(const std::vector<QWidget*>& chain) {
  // Links each widget to the next one in the list. A list of zero or one widget sets no order.
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace

// The Build* calls create the member controls, so they must run before ConnectPageValues and
// FillFieldLists, which use those members.
TBeallitasForm::TBeallitasForm(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("BeallitasForm"));
  setWindowTitle(QStringLiteral("Beállítások"));
  PC1 = new QTabWidget(this);
  PC1->setObjectName(QStringLiteral("PC1"));
  PC1->setAccessibleName(QStringLiteral("Beállítások lapjai"));
  TS1 = BuildGeneralPage();
  TS3 = BuildPagePage();
  TS4 = BuildLabelPage();
  TS5 = BuildReminderPage();
  // Object names for the tabs are set here because the page builders return the pages without a
  // name.
  const std::pair<QWidget*, const char*> tabs[] = {
      {TS1, "TS1"}, {TS3, "TS3"}, {TS4, "TS4"}, {TS5, "TS5"}};
  for (const auto& [tab, name] : tabs) tab->setObjectName(QString::fromLatin1(name));
  PC1->addTab(TS1, QStringLiteral("Általános"));
  PC1->addTab(TS3, QStringLiteral("Etikett oldal"));
  PC1->addTab(TS4, QStringLiteral("Etikett címke"));
  PC1->addTab(TS5, QStringLiteral("Emlékeztető"));
  auto* layout = new QVBoxLayout(this);
  // Stretch 1 gives all the extra height to the tabs, so the button bar keeps its natural height.
  layout->addWidget(PC1, 1);
  layout->addLayout(BuildButtonBar());
  ConnectPageValues();
  FillFieldLists();
}

QWidget* TBeallitasForm::BuildGeneralPage() {
  auto* page = new QWidget;
  cb_AutoStart = MakeCheckBox(page, "cb_AutoStart", QStringLiteral("Automatikus indítás"));
  cb_AutoStart->setToolTip(
      QStringLiteral("Az operációs rendszer indítása után a program automatikusan elindul."));
  Tnev_edit = MakeTextEdit(page, "Tnev_edit", state_.dialogs);
  TCim_edit = MakeTextEdit(page, "TCim_edit", state_.dialogs);
  Tadoszam_edit = MakeTextEdit(page, "Tadoszam_edit", state_.dialogs);
  cb_Alahuz = MakeCheckBox(page, "cb_Alahuz", QStringLiteral("Email és WEB címek aláhúzva"));
  cb_Telszamok = MakeCheckBox(page, "cb_Telszamok", QStringLiteral("Telefonszámok kiemelése"));
  // Both paths are read once, while the page is built. The label does not change if they change
  // later.
  Helyek = new QLabel(QStringLiteral("Adatok helye: %1\nBeállítások file: %2")
                          .arg(QString::fromStdString(state_.places.data_folder),
                               QString::fromStdString(state_.SettingsFilePath())),
                      page);
  Helyek->setObjectName(QStringLiteral("Helyek"));
  Helyek->setWordWrap(true);
  // Selectable by mouse so the user can copy a path. The label still takes no keyboard focus.
  Helyek->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(cb_AutoStart);
  layout->addSpacing(8);
  for (const auto& [caption, edit] : {std::pair{QStringLiteral("Tulajdonos neve"), Tnev_edit},
                                      {QStringLiteral("Tulajdonos címe"), TCim_edit},
                                      {QStringLiteral("Tulajdonos adószáma"), Tadoszam_edit}})
    layout->addWidget(Captioned(caption, edit));
  layout->addSpacing(8);
  layout->addWidget(cb_Alahuz);
  layout->addWidget(cb_Telszamok);
  layout->addStretch(1);
  layout->addWidget(Helyek);
  // The tab order covers only the focusable controls. Helyes and the captions take no focus.
  OrderFocus({cb_AutoStart, Tnev_edit, TCim_edit, Tadoszam_edit, cb_Alahuz, cb_Telszamok});

  // toggled fires on setChecked as well as on a click, so filling these boxes from code also runs
  // the handlers.
  connect(cb_AutoStart, &QCheckBox::toggled, this, &TBeallitasForm::cb_AutoStartClick);
  connect(cb_Alahuz, &QCheckBox::toggled, this, &TBeallitasForm::cb_AlahuzClick);
  connect(cb_Telszamok, &QCheckBox::toggled, this, &TBeallitasForm::cb_TelszamokClick);
  return page;
}

QWidget* TBeallitasForm::BuildPagePage() {
  auto* page = new QWidget;
  Felsom = MillimetreEdit(page, "Felsom", 1, QStringLiteral("Felső margó"));
  Balm = MillimetreEdit(page, "Balm", 1, QStringLiteral("Bal margó"));
  Jobbm = MillimetreEdit(page, "Jobbm", 1, QStringLiteral("Jobb margó"));
  Alsom = MillimetreEdit(page, "Alsom", 1, QStringLiteral("Alsó margó"));

  // A 3 x 3 grid with the sheet in the centre cell and each margin edit on the side it stands for.
  // Alignment pulls each edit against the sheet.
  auto* sheet = new QGridLayout;
  sheet->addWidget(Captioned(QStringLiteral("Felső margo"), Felsom), 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
  sheet->addWidget(Captioned(QStringLiteral("Bal margo"), Balm), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
  sheet->addWidget(new SheetPicture(page), 1, 1);
  sheet->addWidget(Captioned(QStringLiteral("Jobb margo"), Jobbm), 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
  sheet->addWidget(Captioned(QStringLiteral("Alsó margo"), Alsom), 2, 1, Qt::AlignHCenter | Qt::AlignTop);
  // Only the middle row grows, so the sheet takes the extra height and the top and bottom edits
  // stay next to it.
  sheet->setRowStretch(1, 1);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(sheet, 1);
  layout->addWidget(Tip(
      QStringLiteral("Kétoszlopos cimke esetén a jobb margót kell növelni a megfelelő nyomtatási kép eléréséhez."),
      page));
  return page;
}

QWidget* TBeallitasForm::BuildLabelPage() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  layout->addWidget(BuildLabelPreviews(), 0, 0);
  layout->addWidget(BuildLabelSizes(), 0, 1);
  layout->addWidget(BuildLineEditor(), 1, 0, 1, 2);
  // Uses the members made by BuildLabelSizes and BuildLineEditor just above, so those two calls
  // must come first.
  std::vector<QWidget*> chain = {CMagassag, COszlopok, CTerkoz, CSormagassag};
  // Every radio button of both groups goes into the chain in the order the buttons were added.
  for (QAbstractButton* line : gSzovegItems->buttons()) chain.push_back(line);
  chain.insert(chain.end(), {Cmezok1, CSorElvalaszto, Cmezok2});
  for (QAbstractButton* alignment : gTajolItems->buttons()) chain.push_back(alignment);
  chain.insert(chain.end(), {BetutipGomb, AlkalmazGomb});
  OrderFocus(chain);
  // The previews column gets 3 parts of the extra width and the sizes column gets 2.
  layout->setColumnStretch(0, 3);
  layout->setColumnStretch(1, 2);
  // Row 2 holds nothing. Its stretch takes the spare height, so rows 0 and 1 keep their natural
  // sizes.
  layout->setRowStretch(2, 1);
  return page;
}

QWidget* TBeallitasForm::BuildLabelPreviews() {
  auto* label = new QFrame;
  label->setObjectName(QStringLiteral("CimkeKep"));
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setAutoFillBackground(true);
  QPalette paper = label->palette();
  paper.setColor(QPalette::Window, Qt::white);
  label->setPalette(paper);
  auto* lines = new QVBoxLayout(label);
  lines->setContentsMargins(4, 6, 4, 6);
  lines->setSpacing(0);
  // Sor[n] previews text line n + 1, because the line radio buttons are numbered from 1.
  for (int n = 0; n < kLabelRowCount; ++n) {
    Sor[n] = new QLabel(label);
    Sor[n]->setObjectName(QStringLiteral("Sor%1").arg(n + 1));
    // Plain text, so field names and separators are never read as markup.
    Sor[n]->setTextFormat(Qt::PlainText);
    Sor[n]->setMinimumHeight(22);
    Sor[n]->setCursor(Qt::PointingHandCursor);
    QPalette ink = Sor[n]->palette();
    // Black ink on the white paper set above, whatever the colour theme.
    ink.setColor(QPalette::WindowText, Qt::black);
    Sor[n]->setPalette(ink);
    lines->addWidget(Sor[n]);
  }
  lines->addStretch(1);
  return label;
}

QWidget* TBeallitasForm::BuildLabelSizes() {
  auto* sizes = new QWidget;
  CMagassag = MillimetreEdit(sizes, "CMagassag", 2, QStringLiteral("Címke magassága"));
  COszlopok = new QSpinBox(sizes);
  COszlopok->setObjectName(QStringLiteral("COszlopok"));
  // The column count can only be set within kMinLabelColumns to kMaxLabelColumns.
  COszlopok->setRange(kMinLabelColumns, kMaxLabelColumns);
  CTerkoz = MillimetreEdit(sizes, "CTerkoz", 1, QStringLiteral("Cimkék közötti térköz"));
  CSormagassag = MillimetreEdit(sizes, "CSormagassag", 2, QStringLiteral("Címkére kerülő sorok magassága"));
  auto* layout = new QVBoxLayout(sizes);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Captioned(QStringLiteral("Cimke &magassága:"), CMagassag));
  layout->addWidget(Captioned(QStringLiteral("Cimke oszlopok száma /lap:"), COszlopok));
  layout->addWidget(Captioned(QStringLiteral("Címke oszlopok közötti távolság:"), CTerkoz));
  layout->addWidget(Tip(QStringLiteral("Ez a két érték határozza meg a cimkék szélességét."), sizes));
  layout->addWidget(Captioned(QStringLiteral("Sormagasság:"), CSormagassag));
  layout->addStretch(1);
  return sizes;
}

QWidget* TBeallitasForm::BuildLineEditor() {
  auto* editor = new QWidget;
  gSzoveg = new QGroupBox(QStringLiteral("Szöveg"), editor);
  gSzoveg->setObjectName(QStringLiteral("gSzoveg"));
  gSzoveg->setToolTip(QStringLiteral("Címkére kerülő szöveg sorok"));
  gSzovegItems = new QButtonGroup(gSzoveg);
  auto* line_items = new QVBoxLayout(gSzoveg);
  line_items->setSpacing(0);
  // Button ids run 1..kLabelRowCount, so id k selects Sor[k - 1] and label row k - 1.
  for (int n = 1; n <= kLabelRowCount; ++n) {
    auto* item = new QRadioButton(QStringLiteral("%1. sor").arg(n), gSzoveg);
    gSzovegItems->addButton(item, n);
    line_items->addWidget(item);
  }

  Cmezok1 = MakeFieldList(editor, "Cmezok1");
  Cmezok2 = MakeFieldList(editor, "Cmezok2");
  CSorElvalaszto = new QComboBox(editor);
  CSorElvalaszto->setObjectName(QStringLiteral("CSorElvalaszto"));
  CSorElvalaszto->setToolTip(QStringLiteral("Elválasztó"));
  CSorElvalaszto->setMinimumContentsLength(3);
  // Item i of the list is entry i of kLabelSeparators, so a stored separator index selects its
  // item directly.
  for (const std::string_view separator : kLabelSeparators)
    CSorElvalaszto->addItem(QString::fromLatin1(separator.data(), static_cast<int>(separator.size())));

  gTajol = new QGroupBox(QStringLiteral("Tájolás"), editor);
  gTajol->setObjectName(QStringLiteral("gTajol"));
  gTajolItems = new QButtonGroup(gTajol);
  auto* alignment_items = new QHBoxLayout(gTajol);
  // The ids 0, 1 and 2 are the stored alignment codes for left, centre and right.
  for (const auto& [code, caption] : {std::pair{0, QStringLiteral("Bal")}, {1, QStringLiteral("Közép")},
                                      {2, QStringLiteral("Jobb")}}) {
    auto* item = new QRadioButton(caption, gTajol);
    gTajolItems->addButton(item, code);
    alignment_items->addWidget(item);
  }

  BetutipGomb = MakeButton(editor, "BetutipGomb", QStringLiteral("Betűtípus"),
                           QStringLiteral("Adott sor betűtípusának beállítása"));
  AlkalmazGomb = MakeButton(editor, "AlkalmazGomb", QStringLiteral("Alkalmaz!"),
                            QStringLiteral("Szöveg beállítások alkamazása"));

  auto* fields = new QHBoxLayout;
  fields->addWidget(Captioned(QStringLiteral("Adatmezők"), Cmezok1), 1);
  auto* plus = new QLabel(QStringLiteral("+"), editor);
  fields->addWidget(plus, 0, Qt::AlignBottom);
  fields->addWidget(CSorElvalaszto, 0, Qt::AlignBottom);
  fields->addWidget(Captioned(QStringLiteral("Adatmezők"), Cmezok2), 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(gTajol, 1);
  buttons->addWidget(BetutipGomb, 0, Qt::AlignBottom);
  buttons->addWidget(AlkalmazGomb, 0, Qt::AlignBottom);
  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addLayout(buttons);
  right->addStretch(1);
  auto* layout = new QHBoxLayout(editor);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gSzoveg);
  layout->addLayout(right, 1);

  // idClicked fires only on a click, not on setChecked, so checking a line from code does not
  // reload the editors.
  connect(gSzovegItems, &QButtonGroup::idClicked, this, &TBeallitasForm::SelectLine);
  connect(AlkalmazGomb, &QPushButton::clicked, this, &TBeallitasForm::AlkalmazGombClick);
  connect(BetutipGomb, &QPushButton::clicked, this, &TBeallitasForm::BetutipGombClick);
  return editor;
}

QWidget* TBeallitasForm::BuildReminderPage() {
  auto* page = new QWidget;
  cb_Ariaszt = MakeCheckBox(page, "cb_Ariaszt", QStringLiteral("Hang"));
  Em_hangf = MakeTextEdit(page, "Em_hangf", state_.dialogs);
  Em_hangfTallozo = new QToolButton(page);
  Em_hangfTallozo->setObjectName(QStringLiteral("Em_hangfTallozo"));
  Em_hangfTallozo->setText(QStringLiteral("..."));
  Em_hangfTallozo->setToolTip(QStringLiteral("Tallóz"));
  // Gets an empty tooltip.
  Lejatszas_Gomb = MakeButton(page, "Lejatszas_Gomb", QStringLiteral("Lejátszás"), {});

  auto* file = new QHBoxLayout;
  file->setSpacing(2);
  file->addWidget(Em_hangf, 1);
  file->addWidget(Em_hangfTallozo);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(cb_Ariaszt);
  layout->addSpacing(8);
  auto* caption = new QLabel(QStringLiteral("Emlékeztető figyelmeztető hang"), page);
  caption->setBuddy(Em_hangf);
  layout->addWidget(caption);
  layout->addLayout(file);
  layout->addWidget(Lejatszas_Gomb, 0, Qt::AlignLeft);
  layout->addStretch(1);

  connect(Em_hangfTallozo, &QToolButton::clicked, this, &TBeallitasForm::Em_hangfTallozClick);
  connect(Lejatszas_Gomb, &QPushButton::clicked, this, &TBeallitasForm::Lejatszas_GombClick);
  return page;
}

QLayout* TBeallitasForm::BuildButtonBar() {
  RendbenGomb = MakeButton(this, "RendbenGomb", QStringLiteral("Rendben"), QStringLiteral("Rögzítés [F12]"));
  VisszaGomb = MakeButton(this, "VisszaGomb", QStringLiteral("Vissza"),
                          QStringLiteral("Alapbeállítások visszaállítása"));
  auto* bar = new QHBoxLayout;
  // The stretch between them pushes Vissza to the left edge and Rendben to the right.
  bar->addWidget(VisszaGomb);
  bar->addStretch(1);
  bar->addWidget(RendbenGomb);
  connect(RendbenGomb, &QPushButton::clicked, this, &TBeallitasForm::RendbenGombClick);
  connect(VisszaGomb, &QPushButton::clicked, this, &TBeallitasForm::VisszaGombClick);
  return bar;
}

}  // namespace qht
