#include "events/todays_check.h"

namespace kiv {

// Placeholders until the reminder dialogs land.
int CheckTodaysEvents(Program&, WindowHandle) { return 0; }
int ShowDueEventList(Program&, WindowHandle) { return 0; }

}  // namespace kiv
