// The notify box: a small window without buttons that tells the user what a long
// operation is doing while it runs. One box at a time; the operation that opens it
// closes it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

inline constexpr const char* kNotifyClassName = "NotifyWndClassName";
// The text is wrapped at 40 characters for at most 20 lines in a box 42 characters wide.
inline constexpr int kNotifyWrapWidth = 40;
inline constexpr int kNotifyMaxLines = 20;
inline constexpr int kNotifyBoxChars = 42;

// A toggle. With no box shown: shows one with the text, centred on the parent (kNoWindow:
// the screen), and returns 1, or 0 when it could not be made. With a box shown: closes it,
// whatever the arguments, and returns 1 when it was destroyed. instance is the program's
// instance; without a parent it must not be 0.
std::int16_t NotifyBox(Program& kiv, WindowHandle parent, const std::string& text, const std::string& title,
                       std::uint32_t instance);

// Closes the box that is shown, as NotifyBox does; 1 when no box is shown.
std::int16_t CloseNotifyBox(Program& kiv);

// The number of lines the text takes wrapped at width characters, at most 20; 0 for an
// empty text; -1 when a run of more than width characters holds no space or newline.
std::int16_t CountNotifyLines(const std::string& text, int width);

// The box's window procedure: paints its text and leaves everything else to the default.
LResult NOTIFYBOXPROC(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
