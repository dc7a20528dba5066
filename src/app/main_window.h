// The main window: its class, its procedure with the message table, and the handlers that
// keep the date, the clock and the layout current.
#pragma once

#include <span>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// The main window's messages and their handlers, searched from the top; the last row stands
// for every other message.
extern const MessageRow<Program> MessageTable[];
std::span<const MessageRow<Program>> MainMessageTable();

// The main window's procedure: the first row of MessageTable for the message handles it.
LResult WNDPROC(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);

// Registers the class "kiv"; false when that failed.
bool RegisterMainWindowClass(Program& kiv);

// WM_TIMER: marks the panels when the date changed and the clock when the hour or minute did.
LResult OnTimer(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);
// WM_TIMECHANGE: marks both panels; the clock follows at the next tick.
LResult OnTimeChange(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);
// WM_WININICHANGE: reads the regional formats again and marks the clock.
LResult OnWinIniChange(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);
// WM_SIZE: the window always returns to its computed size (an icon stays an icon).
LResult OnSize(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);
// Every other message: the platform's default handling.
LResult OnOtherMessage(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
