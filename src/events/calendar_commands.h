// The Date menu's month calendar and setting the system date.
#pragma once

#include "app/program.h"
#include "platform/ui/messages.h"

namespace kiv {

// Show Event Calendar: asks for the month and year first when AskForMonth is on.
void ShowEventCalendarCommand(Program& kiv, WindowHandle mainWindow);
// The set-date dialog: 1 when the system date was set, else 0.
int SetSystemDateDialog(Program& kiv, WindowHandle mainWindow);

}  // namespace kiv
