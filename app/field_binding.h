#pragma once
// Binds an input box to a field of a table, as a data-aware box: it shows the
// current record's value, accepts typing only while the table is being
// edited, and writes what is typed into the field.
#include <QObject>
#include <QPointer>
#include <string>

#include "tables/qh_table.h"

class QLineEdit;
class QPlainTextEdit;

namespace qht {

class FieldBinding : public QObject {
  Q_OBJECT
 public:
  enum Option { kEditable, kAlwaysReadOnly };
  FieldBinding(TQhDataset& dataset, std::string field_name, QLineEdit* edit, Option option = kEditable);
  FieldBinding(TQhDataset& dataset, std::string field_name, QPlainTextEdit* edit);
  ~FieldBinding() override;

  const std::string& FieldName() const { return field_name_; }
  void Refresh();

 private:
  void Attach();
  void Store(const QString& text);
  TField* Field() const;
  bool Editing() const;

  TQhDataset& dataset_;
  std::string field_name_;
  QPointer<QLineEdit> line_;
  QPointer<QPlainTextEdit> memo_;
  int observer_id_ = 0;
  bool storing_ = false;
  Option option_ = kEditable;
};

// A memo keeps its line breaks as CR LF; the boxes use LF.
QString MemoToBox(const std::string& stored);
std::string BoxToMemo(const std::string& cp1250_text);

}  // namespace qht
