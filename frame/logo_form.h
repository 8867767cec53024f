#pragma once
// The splash window shown while the program starts.
#include <QDialog>
#include <QTimer>

namespace qht {

class Shell;

// The maker's web page, opened by a left click on the splash.
inline constexpr char kHomePageAddress[] = "https://qht-hivotar.hu/";

class TLogoForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kSplashWidth = 220;
  static constexpr int kSplashHeight = 285;
  static constexpr int kDefaultCloseAfterMs = 6000;

  explicit TLogoForm(Shell& shell, QWidget* parent = nullptr, int close_after_ms = kDefaultCloseAfterMs);

  // Shows the splash and returns when it has closed.
  void ShowModal();
  QTimer& CloseTimer() { return close_timer_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Shell& shell_;
  QTimer close_timer_;
  QPixmap picture_;
};

}  // namespace qht
