// The menu help: a one-line text for the highlighted menu item, shown on the status line.
#pragma once

#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// The help text of a command number, or nullptr when it has none.
const char* MenuHelpText(int command);

// WM_MENUSELECT: shows the help text of a highlighted command item; pop-ups, separators,
// numbers without help and the closing of the menu leave the status line as it is.
LResult OnMenuSelect(Program& kiv, WindowHandle window, Msg message, WParam item, LParam lParam);

// Keeps the text (at most 80 characters) as StatusText and has the help line redrawn.
void ShowMenuHelp(Program& kiv, WindowHandle window, const std::string& text);

// The part of the help line the text is drawn in.
Rect StatusTextRect(const Program& kiv);

}  // namespace kiv
