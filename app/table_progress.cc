#include "app/table_progress.h"

namespace qht {

TableProgress::TableProgress(const QString& label, QWidget* parent) : dialog_(label, QString(), 0, 100, parent) {
  dialog_.setWindowTitle(QStringLiteral("QHT-Hívótár"));
  dialog_.setWindowModality(Qt::WindowModal);
  // Short work never shows it.
  dialog_.setMinimumDuration(500);
  dialog_.setAutoClose(false);
  dialog_.setAutoReset(false);
  // Work on the files cannot stop halfway without leaving them half done.
  dialog_.setCancelButton(nullptr);
}

TableProgress::~TableProgress() {
  for (TQhDataset* table : watched_) table->OnCallback = nullptr;
}

void TableProgress::Watch(TQhDataset& table, const QString& label) {
  table.OnCallback = [this, label](TQhDataset&, int percent) { Show(label, percent); };
  watched_.push_back(&table);
}

void TableProgress::Step(const QString& label, long long done, long long total) {
  if (total <= 0) return;
  // Every step would cost more than the work it reports.
  const long long stride = std::max(1LL, total / 100);
  if (done % stride == 0 || done == total) Show(label, static_cast<int>(done * 100 / total));
}

void TableProgress::Show(const QString& label, int percent) {
  constexpr qint64 kRepaintMs = 50;
  const bool new_label = dialog_.labelText() != label;
  if (!new_label && percent < 100 && since_shown_.isValid() && since_shown_.elapsed() < kRepaintMs) return;
  since_shown_.start();
  if (new_label) dialog_.setLabelText(label);
  dialog_.setValue(percent);  // a window-modal dialog handles the window's events here
}

}  // namespace qht
