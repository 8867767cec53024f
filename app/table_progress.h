#pragma once
// A progress dialog over the long work of tables: it follows the engine's
// progress events of the tables it watches while it lives, and keeps the
// window answering meanwhile.
#include <QElapsedTimer>
#include <QProgressDialog>
#include <vector>

#include "tables/qh_table.h"

namespace qht {

class TableProgress {
 public:
  TableProgress(const QString& label, QWidget* parent);
  ~TableProgress();
  TableProgress(const TableProgress&) = delete;
  TableProgress& operator=(const TableProgress&) = delete;

  // Reports the progress events of `table` under `label` until this ends.
  void Watch(TQhDataset& table, const QString& label);
  // The work's own steps: `done` of `total`.
  void Step(const QString& label, long long done, long long total);

 private:
  void Show(const QString& label, int percent);

  QProgressDialog dialog_;
  QElapsedTimer since_shown_;  // a bar painted a hundred times a second shows no more than one painted twenty times
  std::vector<TQhDataset*> watched_;
};

}  // namespace qht
