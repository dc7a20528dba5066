// The check marks and enabled states of the attached menu bar, kept in step with the
// options and the log state.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// kind is the value of Task: 1 the events menu, 2 the Job menu; any other kind does nothing.
void UpdateMenuState(Program& kiv, WindowHandle window, int kind);

}  // namespace kiv
