// The tickler commands of the events menu and today's ticklers, as the shell calls them.
#pragma once

#include "app/program.h"
#include "platform/ui/messages.h"

namespace kiv {

// Today's ticklers in one list, or one dialog each, by the option MultiEvent; the caller
// has set OperationMode to ModeToday. Each returns 1 when a tickler falls on today, else 0.
int TodaysTicklersList(Program& kiv, WindowHandle owner);
int TodaysTicklersOneByOne(Program& kiv, WindowHandle owner);

// Add Tickler, Edit Tickler, Delete Tickler and View Ticklers: each sets its OperationMode.
void AddTicklerCommand(Program& kiv, WindowHandle mainWindow);
void EditTicklerCommand(Program& kiv, WindowHandle mainWindow);
void DeleteTicklerCommand(Program& kiv, WindowHandle mainWindow);
void ViewTicklersCommand(Program& kiv, WindowHandle mainWindow);

}  // namespace kiv
