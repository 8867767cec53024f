#pragma once
// The files attached to contacts: the "Csatolmányok" tab with the list of the
// current contact's files, its two views and its buttons, and the picture at
// the right of the search line that shows the icon of the last file listed.
// An attachment is only a reference; the file itself is never touched.
#include <QObject>

#include "app/program_state.h"
#include "extras/column_order.h"

class QLabel;
class QToolButton;

namespace qht {

class AttachmentList;

class ContactAttachments : public QObject {
  Q_OBJECT
 public:
  // The controls are made as children of `window`; `TS_f` is the tab and
  // `Image1` goes to the search line.
  ContactAttachments(ProgramState& state, QWidget* window);
  ~ContactAttachments() override;

  // The record-change refresh: the list of the contact shown.
  void ShowFor(int azon);
  // The existing files of the contact `azon`, in the table's order.
  void FillAttachmentList(int azon);

  void File_hozzaadClick();
  void File_elveszClick();
  void LViewDblClick();
  void LViewColumnClick(int column);
  void LViewMouseMove(int row, int column);
  void IkonNezetGombClick();
  void ListaNezetGombClick();

  QWidget* TS_f;
  AttachmentList* LView;
  QToolButton* IkonNezetGomb;
  QToolButton* ListaNezetGomb;
  QToolButton* File_hozzaad;
  QToolButton* File_elvesz;
  QLabel* Image1;

 signals:
  // The attachment table's current row changed; the reminders follow it too.
  void RowChanged();

 private:
  void BuildTab(QWidget* window);
  void Connect();
  void ListRow();
  bool LocateContactRow(int azon);
  bool LocateRow(int azon, const QString& name);
  // The table written to its file, without its current row when `delete_current`, and read back.
  void WriteAndReload(bool delete_current);

  ProgramState& state_;
  TQhTable& c1_;
  ColumnClicks column_clicks_;
  int observer_id_ = 0;
};

}  // namespace qht
