#include "events/calendar_commands.h"

namespace kiv {

// Placeholders until the month calendar and the set-date dialog are built: nothing is
// shown, and no date is ever reported as set.
void ShowEventCalendarCommand(Program&, WindowHandle) {}
int SetSystemDateDialog(Program&, WindowHandle) { return 0; }

}  // namespace kiv
