// How a window's state follows from what the program asks, the same on every backend:
// the show state a show command leads to, the client area a main window's frame leaves,
// the WM_SIZE a window is told and the desktop's colours. The
// backends keep the windows; these say what becomes of them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/ui/drawing.h"
#include "platform/ui/geometry.h"
#include "platform/ui/messages.h"
#include "platform/ui/ui.h"

namespace kiv {

// The state a window in state `before` is in after `command`.
ShowState ShowStateAfter(ShowState before, ShowCommand command);

// The client area of a main window with the outer rectangle `outer`: inside its border,
// below its caption and, when it has one, its menu bar (menuBar 0 for none). Never negative.
Rect MainClientRect(const Rect& outer, int border, int caption, int menuBar);

// The WM_SIZE a window in state `show` with client area `client` is told.
struct SizeParams {
    WParam type = SIZE_RESTORED;
    LParam size = 0;
};
SizeParams SizeParamsOf(ShowState show, const Rect& client);

// The old desktop's colours, which Kiv's hand-drawn panels and day cells are made to match.
Colour DesktopSysColour(SysColour colour);

// The text with its ASCII letters in lower case: how window classes and profile keys are
// looked up, where case does not count.
std::string LowerCase(std::string_view name);

// The registered window classes, by name without regard to case.
class WindowClasses {
public:
    // False when a class of the name is registered already.
    bool Register(const WindowClass& windowClass);
    // nullptr for none.
    const WindowClass* Find(std::string_view name) const;

private:
    std::map<std::string, WindowClass> classes_;  // by lower-case name
};

}  // namespace kiv
