// Closing the main window, its destruction, and the end of the desktop session.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// True when the program may close: at once unless the program changed the system date,
// else only when the user confirms.
bool ConfirmQuit(Program& kiv, WindowHandle window);

// WM_CLOSE: destroys the window once ConfirmQuit agrees. WM_QUERYENDSESSION: 0 refuses the
// end of the session; 1 agrees, after the log hooks ran, the last client was saved and the
// timer and the drawing objects are gone.
LResult OnCloseOrEndSession(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);

// WM_ENDSESSION: when the session goes on after all (wParam 0) after the program agreed to
// its end, the drawing objects and the timer come back.
LResult OnEndSession(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);

// WM_DESTROY: the shut-down sequence, ending with the quit request (exit code 0).
LResult OnDestroy(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
