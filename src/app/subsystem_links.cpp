/*
 * Answers the shell's calls with empty bodies or fixed values and touches neither the program nor
 * the window it is given. The answers have to agree with one another, because callers may ask
 * several of them about the same state.
 */
#include "app/subsystem_links.h"

#include "common/program.h"

namespace kiv {

// Ticklers.
int LinkTodaysTicklersList(Program&, WindowHandle) { return 0; }
// Zero means no tickler falls on today, the same answer as the list form gives.
int LinkTodaysTicklersOneByOne(Program&, WindowHandle) { return 0; }
void LinkAddTickler(Program&, WindowHandle) {}
void LinkEditTickler(Program&, WindowHandle) {}
void LinkDeleteTickler(Program&, WindowHandle) {}
void LinkTicklerListDialog(Program&, WindowHandle) {}

// Month calendar and the system date.
void LinkShowEventCalendar(Program&, WindowHandle) {}
// Zero tells the caller that the date was not set.
int LinkSetDateDialog(Program&, WindowHandle) { return 0; }

// Printing.
void LinkPrintAllEvents(Program&, WindowHandle) {}
void LinkPrintOldEvents(Program&, WindowHandle) {}
void LinkPrintTodaysEvents(Program&, WindowHandle) {}

// The computer log and the clients.
void LinkLoadLastClient(Program&) {}
// The one int link that answers 1 instead of 0.
int LinkSaveLastClient(Program&, WindowHandle) { return 1; }
void LinkComputerLogOnStartup(Program&, WindowHandle) {}
void LinkComputerLogOnClose(Program&, WindowHandle) {}
void LinkClientLogOnClose(Program&, WindowHandle) {}
// Returns the same 0, no state, as LinkComputerState, so a fresh reading and the kept one do not
// differ.
std::int16_t LinkRefreshComputerState(Program&) { return 0; }
std::int16_t LinkComputerState(const Program&) { return 0; }
bool ClientIsLoggedOn(const Program&) { return false; }
// The empty name goes with ClientIsLoggedOn being false.
std::string LoggedOnClientName(const Program&) { return {}; }

void LinkDeleteComputerLog(Program&, WindowHandle) {}
void LinkComputerLogOn(Program&, WindowHandle) {}
void LinkComputerLogOff(Program&, WindowHandle) {}
void LinkListComputerLog(Program&, WindowHandle) {}
void LinkCreateClient(Program&, WindowHandle) {}
void LinkEditClient(Program&, WindowHandle) {}
void LinkDeleteClient(Program&, WindowHandle) {}
void LinkClientLogOn(Program&, WindowHandle) {}
void LinkClientLogOff(Program&, WindowHandle) {}
void LinkListWorkLog(Program&, WindowHandle) {}
void LinkSaveComputerTime(Program&, WindowHandle) {}
void LinkAutoComputerLogOff(Program&, WindowHandle) {}
void LinkAutoWorkLogOff(Program&, WindowHandle) {}

}  // namespace kiv
