#include "app/dialogs.h"

#include <cstdio>
#include <cstdlib>

namespace qht {
namespace {
Dialogs* current_dialogs = nullptr;
}  // namespace

void SetDialogs(Dialogs* dialogs) { current_dialogs = dialogs; }

Dialogs& CurrentDialogs() {
  if (current_dialogs == nullptr) {
    // A window asked the user something before the program entry set up the
    // dialogs: a programming error that must not turn into a silent "No".
    std::fputs("qht: no Dialogs instance installed\n", stderr);
    std::abort();
  }
  return *current_dialogs;
}

DialogsScope::DialogsScope(Dialogs* dialogs) : previous_(current_dialogs) { current_dialogs = dialogs; }
DialogsScope::~DialogsScope() { current_dialogs = previous_; }

bool Uzenet(const QString& title, const QString& text, char kind) {
  return CurrentDialogs().Uzenet(title, text, kind);
}

}  // namespace qht
