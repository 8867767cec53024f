#pragma once
// The long-lived windows the program entry creates after the main window.

namespace qht {

class TLogoForm;
class TBeallitasForm;
class TNyomtat;
class TQR1;
class TFenykepForm;
class TEmailGyujtoForm;

struct SecondaryWindows {
  TLogoForm* logo = nullptr;
  TBeallitasForm* beallitas = nullptr;
  TNyomtat* nyomtat = nullptr;
  TQR1* qr1 = nullptr;
  TFenykepForm* fenykep = nullptr;
  TEmailGyujtoForm* email_gyujto = nullptr;
};

}  // namespace qht
