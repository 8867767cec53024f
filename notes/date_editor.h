#pragma once
// A date box bound to a date field: it shows the current row's date in the
// user's short form, and a date typed or picked from its calendar goes into
// the field, the row left in edit state for the table to post when it next
// moves. An empty box offers today.
#include <QDate>
#include <QWidget>
#include <functional>
#include <string>

#include "tables/qh_table.h"

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace qht {

class DateEditor : public QWidget {
  Q_OBJECT
 public:
  DateEditor(TQhDataset& dataset, std::string field_name, std::function<QDate()> today, QWidget* parent = nullptr);
  ~DateEditor() override;

  // The date the box holds; today when it is empty or holds no date.
  QDate DateOrToday() const;
  void Refresh();

  QLineEdit* Text;
  QToolButton* CalendarButton;

 private:
  void Store();
  // Made when first asked for: most starts never open it.
  QCalendarWidget& Calendar();
  void ShowCalendar();
  void TakeCalendarDate(QDate date);
  TField* Field() const;

  TQhDataset& dataset_;
  std::string field_name_;
  std::function<QDate()> today_;
  int observer_id_ = 0;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace qht
