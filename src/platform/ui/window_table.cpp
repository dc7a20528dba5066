/*
 * Puts the end of the session to a fixed list of windows in two passes, question then outcome.
 */
#include "platform/ui/window_table.h"

namespace kiv {

bool AskEndSession(Ui& ui, const std::vector<WindowHandle>& windows, const std::function<void(bool)>& answered) {
    bool agreed = true;
    // One refusal settles the answer, yet the remaining windows are still asked.
    for (WindowHandle window : windows)
        if (ui.IsWindow(window) && ui.SendMessage(window, WM_QUERYENDSESSION, 0, 0) == 0) agreed = false;
    answered(agreed);
    for (WindowHandle window : windows)
        if (ui.IsWindow(window)) ui.SendMessage(window, WM_ENDSESSION, agreed ? 1 : 0, 0);
    return agreed;
}

}  // namespace kiv
