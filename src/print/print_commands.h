// The three reports, as the menus and the start-up's offer to print call them.
#pragma once

#include "app/program.h"
#include "platform/ui/messages.h"

namespace kiv {

void PrintAllEvents(Program& kiv, WindowHandle mainWindow);
void PrintOldEvents(Program& kiv, WindowHandle mainWindow);
// Today's events and ticklers.
void PrintTodaysEvents(Program& kiv, WindowHandle mainWindow);

}  // namespace kiv
