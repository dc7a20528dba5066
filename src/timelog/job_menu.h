// What every Job menu command of the time logs does after its work: the menu marks, the
// status lines, and the messages of a log or client that did not reach its file.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

void RefreshJobMenu(Program& kiv, WindowHandle mainWindow);
void RefreshComputerLine(Program& kiv, WindowHandle mainWindow);
void RefreshWorkLine(Program& kiv, WindowHandle mainWindow);

// "Your Time Was NOT Logged", "Your Client Was NOT Saved", "Your Client Was NOT Deleted".
void TellTimeNotLogged(Program& kiv, WindowHandle owner);
void TellClientNotSaved(Program& kiv, WindowHandle owner);
void TellClientNotDeleted(Program& kiv, WindowHandle owner);

}  // namespace kiv
