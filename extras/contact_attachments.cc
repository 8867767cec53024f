/*
 * Keeps the attachment tab in step with the table C1, where each row ties a contact number (Azon)
 * to a stored file name and folder. Filling the list orders C1 by Azon, locates the contact's
 * first row and lists each following row whose file still exists, setting the small picture from
 * the icons. Adding appends a row and removing deletes one; each is saved to C1's file, reloaded
 * and listed again. Handlers that write the file or open files run under ShowingErrors, and C1's
 * record-change events are passed on as RowChanged.
 */
#include "extras/contact_attachments.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/cp1250_input.h"
#include "app/dialogs.h"
#include "app/handler_errors.h"
#include "app/icon_button.h"
#include "app/shell/shell.h"
#include "extras/attachment_list.h"
#include "extras/attachment_path.h"
#include "extras/stored_path.h"

namespace qht {
namespace {

constexpr char kListHint[] = "Dupla kattintás: csatolt file futtatása a társított alkalmazással...";

// Table strings are Windows-1250; this gives them as UTF-8 for JoinPath and the Qt strings built
// from it.
std::string Utf8(const std::string& cp1250) { return FromCp1250(cp1250).toStdString(); }

}  // namespace

ContactAttachments::ContactAttachments(ProgramState& state, QWidget* window)
    : QObject(window), state_(state), c1_(state.tables.C1) {
  // The controls must exist before Connect wires their signals.
  BuildTab(window);
  Connect();
}

// Unregisters the lambda that captures this, so C1 does not call into a destroyed object.
ContactAttachments::~ContactAttachments() { c1_.RemoveObserver(observer_id_); }

void ContactAttachments::BuildTab(QWidget* window) {
  TS_f = new QWidget(window);
  TS_f->setObjectName(QStringLiteral("TS_f"));
  LView = new AttachmentList(TS_f);
  LView->setObjectName(QStringLiteral("LView"));
  LView->setToolTip(QString::fromUtf8(kListHint));

  IkonNezetGomb =
      MakeIconButton(TS_f, "IkonNezetGomb", QStringLiteral("Ikon nézet"), QStyle::SP_FileDialogContentsView);
  ListaNezetGomb =
      MakeIconButton(TS_f, "ListaNezetGomb", QStringLiteral("Lista nézet"), QStyle::SP_FileDialogDetailedView);
  // The group is exclusive, so only one of the two view buttons is checked at a time.
  auto* views = new QButtonGroup(TS_f);
  for (QToolButton* button : {IkonNezetGomb, ListaNezetGomb}) {
    button->setCheckable(true);
    views->addButton(button);
  }
  ListaNezetGomb->setChecked(true);
  File_hozzaad = MakeIconButton(TS_f, "File_hozzaad", QStringLiteral("Csatolás"), QStyle::SP_DialogOpenButton);
  File_elvesz = MakeIconButton(TS_f, "File_elvesz", QStringLiteral("Csatolás megszüntetése"), QStyle::SP_TrashIcon);

  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(2);
  for (QToolButton* button : {IkonNezetGomb, ListaNezetGomb, File_hozzaad, File_elvesz}) buttons->addWidget(button);
  // Index 2 falls after the two view buttons, setting the add and remove buttons apart from them.
  buttons->insertSpacing(2, 8);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(TS_f);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(LView, 1);
  layout->addLayout(buttons);

  Image1 = new QLabel(window);
  Image1->setObjectName(QStringLiteral("Image1"));
  // The fixed 24 × 24 label scales whatever pixmap it gets to that size.
  Image1->setFixedSize(24, 24);
  Image1->setScaledContents(true);
}

void ContactAttachments::Connect() {
  connect(File_hozzaad, &QToolButton::clicked, this,
          ShowingErrors(state_.dialogs, this, &ContactAttachments::File_hozzaadClick));
  connect(File_elvesz, &QToolButton::clicked, this,
          ShowingErrors(state_.dialogs, this, &ContactAttachments::File_elveszClick));
  connect(IkonNezetGomb, &QToolButton::clicked, this, &ContactAttachments::IkonNezetGombClick);
  connect(ListaNezetGomb, &QToolButton::clicked, this, &ContactAttachments::ListaNezetGombClick);
  connect(LView, &AttachmentList::DoubleClicked, this,
          ShowingErrors(state_.dialogs, this, &ContactAttachments::LViewDblClick));
  connect(LView, &AttachmentList::ColumnClicked, this, &ContactAttachments::LViewColumnClick);
  connect(LView, &AttachmentList::CellEntered, this, &ContactAttachments::LViewMouseMove);
  // Only record changes are forwarded; other data events are ignored.
  observer_id_ = c1_.AddObserver([this](DataEvent event, TField*) {
    if (event == DataEvent::kRecordChange) emit RowChanged();
  });
}

void ContactAttachments::ShowFor(int azon) {
  if (c1_.Active()) RunShowingErrors(state_.dialogs, [&] { FillAttachmentList(azon); });
}

void ContactAttachments::FillAttachmentList(int azon) {
  LView->Clear();
  // The picture belongs to the contact shown: one with no file listed has none.
  Image1->clear();
  if (!c1_.Active()) return;
  // Ordering by Azon puts all rows of a contact next to each other. The loop below relies on that
  // to stop at the first row of another contact.
  c1_.SetIndexFieldNames("Azon");
  if (!LocateContactRow(azon)) return;
  // For rows with Azon 5, 7, 7, 9 and azon 7, Locate lands on the first 7, two rows are listed and
  // the loop stops at 9.
  for (; !c1_.Eof() && c1_.FieldByName("Azon").AsInteger() == azon; c1_.Next()) ListRow();
}

void ContactAttachments::ListRow() {
  const std::string name = Utf8(c1_.FieldByName("FileName").AsString());
  // AttachmentFolder combines the stored folder with the data folder. The result is the folder
  // shown in the list and joined to the name.
  const std::string folder = AttachmentFolder(Utf8(c1_.FieldByName("FileDir").AsString()), state_.places.data_folder);
  const QString path = QString::fromStdString(JoinPath(folder, name));
  // A file gone from its place stays attached; it is only not listed.
  if (!QFileInfo(path).isFile()) return;
  const QIcon icon = state_.shell.FileIcon(path.trimmed());
  // The picture ends up with the icon of the last row that passes the file check; a row without an
  // icon clears it.
  if (icon.isNull()) {
    Image1->clear();
  } else {
    Image1->setPixmap(icon.pixmap(AttachmentList::kIconSize));
  }
  // Rows without a shell icon get the style's generic file icon instead.
  LView->AddRow(QString::fromStdString(name), QString::fromStdString(ExtensionOf(name)), QString::fromStdString(folder),
                icon.isNull() ? TS_f->style()->standardIcon(QStyle::SP_FileIcon) : icon);
}

bool ContactAttachments::LocateContactRow(int azon) { return c1_.Locate("Azon", std::to_string(azon), 0); }

bool ContactAttachments::LocateRow(int azon, const QString& name) {
  // A name that Windows-1250 can't hold is searched as an empty string.
  return c1_.Locate("Azon;FileName", {std::to_string(azon), ToCp1250(name).value_or(std::string())}, 0);
}

void ContactAttachments::File_hozzaadClick() {
  const int azon = state_.tables.CurrentContactAzon();
  // A contact being added has no number to attach to until it is saved.
  if (azon == 0 || !c1_.Active()) return;
  const std::optional<QString> chosen = state_.dialogs.OpenFileName({.title = QStringLiteral("Hívótár [Csatolás]"),
                                                                     .folder = state_.shell.DocumentsFolder(),
                                                                     .filter = QStringLiteral("Minden file (*)"),
                                                                     .default_suffix = QStringLiteral("*.*")});
  // A cancelled dialog only redraws the contact's list.
  if (!chosen) {
    FillAttachmentList(azon);
    return;
  }
  const FolderAndName file = SplitFilePath(chosen->toStdString());
  const QString name = QString::fromStdString(file.name);
  // Name and folder must each fit their field; when StorablePath gives no value, the add stops
  // before any row is appended.
  const auto stored_name = StorablePath(state_.dialogs, name, c1_.FieldByName("FileName"), *chosen);
  if (!stored_name) return;
  const auto stored_folder =
      StorablePath(state_.dialogs, QString::fromStdString(file.folder), c1_.FieldByName("FileDir"), *chosen);
  if (!stored_folder) return;
  // A contact may have a given file name attached only once, whatever its folder.
  if (LocateRow(azon, name)) {
    state_.dialogs.Uzenet(QStringLiteral("Információ"),
                          QStringLiteral("Már van ilyen nevű csatolt file! (%1)").arg(name), 'I');
    return;
  }
  // The new row is filled while still unposted, so Cancel can drop it when saving fails.
  c1_.Append();
  c1_.FieldByName("Azon").SetAsInteger(azon);
  c1_.FieldByName("FileName").SetAsString(*stored_name);
  c1_.FieldByName("FileDir").SetAsString(*stored_folder);
  const std::string path = c1_.FilePath();
  // The row counts only once the file holds it.
  if (!ReportingFileErrors(state_.dialogs, path, [&] { c1_.PostAndSave(path); })) c1_.Cancel();
  // Runs after success and failure alike, so the list shows what C1 holds.
  FillAttachmentList(azon);
}

void ContactAttachments::File_elveszClick() {
  const int row = LView->SelectedRow();
  const int azon = state_.tables.CurrentContactAzon();
  // No selection gives -1. The contact must have a row in C1 before anything is written.
  if (row < 0 || !c1_.Active() || !LocateContactRow(azon)) return;
  const QString name = LView->Cell(row, AttachmentList::kName);
  // Without a matching row or a confirmation, remove is false; the table is then still written
  // unchanged and reloaded.
  const bool remove = LocateRow(azon, name) &&
                      state_.dialogs.Uzenet(QStringLiteral("Megerősítés"),
                                            QStringLiteral("Valóban megszünteti a csatolást?\r(%1)").arg(name), 'K');
  WriteAndReload(remove);
  FillAttachmentList(azon);
}

// When writing fails, the reload is skipped and C1 stays as it is in memory.
void ContactAttachments::WriteAndReload(bool delete_current) {
  const std::string path = c1_.FilePath();
  const bool written = ReportingFileErrors(state_.dialogs, path, [&] {
    if (delete_current) {
      c1_.DeleteAndSave(path);
    } else {
      c1_.SaveToFile(path);
    }
  });
  if (written) ReportingFileErrors(state_.dialogs, path, [&] { c1_.Refresh(); });
}

void ContactAttachments::LViewDblClick() {
  const int row = LView->SelectedRow();
  if (row < 0 || !c1_.Active() || !LocateContactRow(state_.tables.CurrentContactAzon())) return;
  // The path is built from the list's cells, so it uses the folder as shown in the list rather
  // than the stored FileDir text.
  const QString path = QString::fromStdString(JoinPath(LView->Cell(row, AttachmentList::kFolder).toStdString(),
                                                       LView->Cell(row, AttachmentList::kName).toStdString()));
  // A false result covers both a missing file and one with no associated program.
  if (!state_.shell.OpenItem(path, ShowMode::Normal))
    state_.dialogs.Uzenet(
        QStringLiteral("Hiba"),
        QStringLiteral(" A csatolt file (%1 már nem található\rvagy nem társítható futtatható alkalmazással!")
            .arg(path),
        'H');
}

// The direction comes from ColumnClicks, so a second click on the same column reverses the order.
void ContactAttachments::LViewColumnClick(int column) { LView->SortByColumn(column, column_clicks_.Click(column)); }

void ContactAttachments::LViewMouseMove(int row, int column) {
  // Only the extension and folder columns change the hint. The new hint names the row's file, the
  // column caption and the cell.
  if (column != AttachmentList::kExtension && column != AttachmentList::kFolder) return;
  LView->setToolTip(
      QStringLiteral("Name: %1, %2 : %3")
          .arg(LView->Cell(row, AttachmentList::kName), LView->ColumnCaption(column), LView->Cell(row, column)));
}

// true gives the icon view; ListaNezetGombClick passes false for the list view.
void ContactAttachments::IkonNezetGombClick() { LView->ShowIcons(true); }

void ContactAttachments::ListaNezetGombClick() { LView->ShowIcons(false); }

}  // namespace qht
