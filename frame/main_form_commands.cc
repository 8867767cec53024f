// The main window's command table: each command with the modes it runs in.
// The commands that would move, replace or write the contacts (the database
// commands, the imports and exports, the label window, the settings) are off
// while a contact is changed or added; ending the program asks first. The
// commands that tie something to the current contact are off while one is
// being added, since it has no saved number yet.
#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include "extras/contact_attachments.h"
#include "extras/contact_photo.h"
#include "frame/main_form.h"
#include "notes/reminder_notes.h"
#include "register/contact_register.h"

namespace qht {

void TMainForm::BuildCommandTable() {
  AddMenuCommands();
  AddKeyCommands();
  AddButtonCommands();
  ApplyCommandTable();
}

void TMainForm::ApplyCommandTable() { command_table_.Apply(state_.tables.Mode()); }

void TMainForm::AddMenuCommands() {
  const std::pair<QAction*, unsigned> menu[] = {
      {commands_.UjMenu, kInBrowsing},           {commands_.MegnyitasMenu, kInBrowsing},
      {commands_.ImportMenu, kInBrowsing},       {commands_.AddressBookImportMenu, kInBrowsing},
      {commands_.SzinkronizalasMenu, kInBrowsing},
      {commands_.ExcelExportMenu, kInBrowsing},  {commands_.XlsxExportMenu, kInBrowsing},
      {commands_.VCardExportMenu, kInBrowsing},
      {commands_.VCard3ExportMenu, kInBrowsing}, {commands_.CsvExportMenu, kInBrowsing},
      {commands_.BeallitasokMenu, kInBrowsing},  {commands_.EtikettMenu, kInBrowsing},
      {commands_.AktualisNevjegyMenu, kInBrowsing},
      // Closing the window asks what becomes of a contact being changed or added.
      {commands_.KilepesMenu, kInEveryMode},     {commands_.TrayHivotar, kInEveryMode},
      {commands_.TrayKilepes, kInEveryMode}};
  for (const auto& [action, modes] : menu)
    command_table_.Add({.name = action->text().remove(QLatin1Char('&')), .modes = modes, .action = action});
}

void TMainForm::AddKeyCommands() {
  ContactRegister* r = register_;
  const auto key = [this](const char* name, int code, unsigned modes, std::function<void()> run,
                          std::function<bool()> usable = {}) {
    command_table_.Add({.name = QString::fromLatin1(name),
                        .modes = modes,
                        .key = code,
                        .run = std::move(run),
                        .usable = std::move(usable)});
  };
  key("F8", Qt::Key_F8, kInBrowsing, [r] { r->FelvetelGombClick(); });
  key("F2", Qt::Key_F2, kInBrowsing, [r] { r->ModositasGombClick(); });
  key("F3", Qt::Key_F3, kInBrowsing, [r] { r->FocusSearch(); });
  key("F4", Qt::Key_F4, kInBrowsing, [this] { photo_->KepGomb->click(); },
      [this] { return state_.tables.PhotosInUse(); });
  key("Del", Qt::Key_Delete, kInBrowsing, [r] { r->TorlesGombClick(); });
  key("F11", Qt::Key_F11, kInBrowsing, [r] { r->MarkForPrinting(); });
  key("F12", Qt::Key_F12, kWhileEditing, [r] { r->RendbenGombClick(); });
  key("Esc", Qt::Key_Escape, kInBrowsing, [this] { KilepesClick(); });
  key("Esc", Qt::Key_Escape, kWhileEditing, [r] { r->MegsemGombClick(); });
}

void TMainForm::AddButtonCommands() {
  const auto button = [this](QAbstractButton* control, unsigned modes, std::function<bool()> usable = {}) {
    command_table_.Add({.name = control->objectName(), .modes = modes, .control = control, .usable = std::move(usable)});
  };
  button(register_->FelvetelGomb, kInBrowsing);
  button(register_->ModositasGomb, kInBrowsing);
  button(register_->TorlesGomb, kInBrowsing);
  button(register_->RendbenGomb, kWhileEditing);
  button(register_->MegsemGomb, kWhileEditing);
  button(photo_->KepGomb, kInBrowsing, [this] { return state_.tables.PhotosInUse(); });
  button(notes_->UjCetli, kInBrowsing | kInChanging);
  for (QAbstractButton* control : {notes_->CetliMegj, notes_->CetliTorl, notes_->CetliMent})
    button(control, kInEveryMode);
  button(attachments_->File_hozzaad, kInBrowsing | kInChanging);
  button(attachments_->File_elvesz, kInBrowsing | kInChanging);
  // The navigator moves the contacts table; the links open what the boxes
  // show, the map only what is saved, the search and Skype what is typed.
  for (QAbstractButton* control :
       {register_->DBN1_Elso, register_->DBN1_Elozo, register_->DBN1_Kovetkezo, register_->DBN1_Utolso})
    button(control, kInBrowsing);
  button(register_->TerkepGomb, kInBrowsing);
  button(register_->GooglGomb, kInEveryMode);
  button(register_->SkypeGomb, kInEveryMode);
  for (QAbstractButton* control : {register_->C_Gomb, register_->M_Gomb, register_->T_Gomb})
    button(control, kInEveryMode, [this] { return register_->HasEmailAddress(); });
  button(register_->GyujtoGomb, kInEveryMode);
}

}  // namespace qht
