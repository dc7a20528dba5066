// Where the shell reaches the ticklers, the month calendar, setting the date, printing and
// the time logs. Each link does nothing yet (and answers "nothing found", "no client",
// "not logged") until its subsystem is in place; the shell calls only these, so the
// subsystems join here without any change to the start-up, the dispatcher or the painting.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// ---- Ticklers -----------------------------------------------------------------------
// Today's ticklers, with OperationMode already ModeToday; 1 when any falls on today.
int LinkTodaysTicklersList(Program& kiv, WindowHandle owner);
int LinkTodaysTicklersOneByOne(Program& kiv, WindowHandle owner);
// The tickler commands (each sets its own OperationMode) and the list (in ModeView).
void LinkAddTickler(Program& kiv, WindowHandle owner);
void LinkEditTickler(Program& kiv, WindowHandle owner);
void LinkDeleteTickler(Program& kiv, WindowHandle owner);
void LinkTicklerListDialog(Program& kiv, WindowHandle owner);

// ---- Month calendar and the system date -----------------------------------------------
void LinkShowEventCalendar(Program& kiv, WindowHandle owner);
// 1 when the date was set.
int LinkSetDateDialog(Program& kiv, WindowHandle owner);

// ---- Printing --------------------------------------------------------------------------
void LinkPrintAllEvents(Program& kiv, WindowHandle owner);
void LinkPrintOldEvents(Program& kiv, WindowHandle owner);
void LinkPrintTodaysEvents(Program& kiv, WindowHandle owner);

// ---- The computer log and the clients -------------------------------------------------
// Start-up and shut-down hooks.
void LinkLoadLastClient(Program& kiv);
int LinkSaveLastClient(Program& kiv, WindowHandle window);
void LinkComputerLogOnStartup(Program& kiv, WindowHandle window);
void LinkComputerLogOnClose(Program& kiv, WindowHandle window);
void LinkClientLogOnClose(Program& kiv, WindowHandle window);
// Reads the computer log's state afresh and keeps it as ComputerState; returns it
// (0 none, 1 logged on, 2 logged off).
std::int16_t LinkRefreshComputerState(Program& kiv);
// ComputerState as last read.
std::int16_t LinkComputerState(const Program& kiv);
// Whether a client is logged on (ClientLoggedOn), and the logged-on client's name.
bool ClientIsLoggedOn(const Program& kiv);
std::string LoggedOnClientName(const Program& kiv);

// The Job menu's commands.
void LinkDeleteComputerLog(Program& kiv, WindowHandle window);
void LinkComputerLogOn(Program& kiv, WindowHandle window);
void LinkComputerLogOff(Program& kiv, WindowHandle window);
void LinkListComputerLog(Program& kiv, WindowHandle window);
void LinkCreateClient(Program& kiv, WindowHandle window);
void LinkEditClient(Program& kiv, WindowHandle window);
void LinkDeleteClient(Program& kiv, WindowHandle window);
void LinkClientLogOn(Program& kiv, WindowHandle window);
void LinkClientLogOff(Program& kiv, WindowHandle window);
void LinkListWorkLog(Program& kiv, WindowHandle window);
void LinkSaveComputerTime(Program& kiv, WindowHandle window);
void LinkAutoComputerLogOff(Program& kiv, WindowHandle window);
void LinkAutoWorkLogOff(Program& kiv, WindowHandle window);

}  // namespace kiv
