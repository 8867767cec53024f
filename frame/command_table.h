#pragma once
// The frame's one table of commands: every menu and tray item, function key,
// button and secondary window's entry, with the modes in which it may run.
// Whenever the contacts table's mode changes, every action and button is
// enabled from the table; a key runs its command only in its modes.
#include <QString>
#include <functional>
#include <vector>

#include "app/database_tables.h"

class QAction;
class QWidget;

namespace qht {

// The modes a command may run in, as a set.
enum ModeSet : unsigned {
  kInBrowsing = 1u << 0,
  kInChanging = 1u << 1,
  kInAdding = 1u << 2,
  kWhileEditing = kInChanging | kInAdding,
  kInEveryMode = kInBrowsing | kWhileEditing,
};

constexpr bool RunsIn(unsigned modes, ContactMode mode) {
  switch (mode) {
    case ContactMode::kBrowsing:
      return (modes & kInBrowsing) != 0;
    case ContactMode::kChanging:
      return (modes & kInChanging) != 0;
    case ContactMode::kAdding:
      return (modes & kInAdding) != 0;
  }
  return false;
}

struct Command {
  QString name;  // as the user meets it: the caption, or the key's name
  unsigned modes = kInBrowsing;
  QAction* action = nullptr;   // a menu or tray item
  QWidget* control = nullptr;  // a button
  int key = 0;                 // a function key (Qt::Key), run through `run`
  std::function<void()> run;
  // Besides the mode, what the command needs (its side table in use); empty when nothing.
  std::function<bool()> usable;
};

class CommandTable {
 public:
  void Add(Command command) { commands_.push_back(std::move(command)); }
  // Every action and button enabled exactly when its command may run in `mode`.
  void Apply(ContactMode mode) const;
  // Runs the command of `key` in `mode`, when it has one; true when the key was taken.
  bool RunKey(int key, ContactMode mode) const;
  static bool Available(const Command& command, ContactMode mode);
  const std::vector<Command>& Commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

}  // namespace qht
