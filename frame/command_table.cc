#include "frame/command_table.h"

#include <QAction>
#include <QWidget>

namespace qht {

bool CommandTable::Available(const Command& command, ContactMode mode) {
  return RunsIn(command.modes, mode) && (!command.usable || command.usable());
}

void CommandTable::Apply(ContactMode mode) const {
  for (const Command& command : commands_) {
    const bool available = Available(command, mode);
    if (command.action != nullptr) command.action->setEnabled(available);
    if (command.control != nullptr) command.control->setEnabled(available);
  }
}

bool CommandTable::RunKey(int key, ContactMode mode) const {
  for (const Command& command : commands_) {
    if (command.key != key || !RunsIn(command.modes, mode)) continue;
    // A key of the mode is taken even when its command cannot run now, so that no control acts on it instead.
    if (Available(command, mode)) command.run();
    return true;
  }
  return false;
}

}  // namespace qht
