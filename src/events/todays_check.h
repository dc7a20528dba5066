// Today's event check: every event due today or pending inside its early notice, shown
// one dialog at a time or in one list.
#pragma once

#include "common/program.h"
#include "platform/ui/ui.h"

namespace kiv {

// One dialog per event. 1 if any event was due or pending, else 0.
int CheckTodaysEvents(Program& kiv, WindowHandle owner);
// All of them in one list. 1 if any event was due or pending, else 0.
int ShowDueEventList(Program& kiv, WindowHandle owner);

}  // namespace kiv
