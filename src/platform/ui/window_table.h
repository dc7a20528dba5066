// What the backends ask of their table of windows (a map from handle to a window that
// has `alive`, `dialog`, `modal`, `owner` and `tmpl`): the same questions, whatever else
// each backend keeps in a window.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/ui.h"

namespace kiv {

// The handles of the living windows that `keep` keeps, in handle order: taken before any
// of them is sent a message, since a procedure may make or destroy windows.
template <typename Windows, typename Keep>
std::vector<WindowHandle> LivingWindows(const Windows& windows, Keep keep) {
    std::vector<WindowHandle> handles;
    for (const auto& [handle, window] : windows)
        if (window->alive && keep(*window)) handles.push_back(handle);
    return handles;
}

// The windows a broadcast reaches: those without an owner.
template <typename Windows>
std::vector<WindowHandle> BroadcastWindows(const Windows& windows) {
    return LivingWindows(windows, [](const auto& window) { return window.owner == kNoWindow; });
}

// The windows told of the end of the session: the main windows without an owner.
template <typename Windows>
std::vector<WindowHandle> SessionWindows(const Windows& windows) {
    return LivingWindows(windows, [](const auto& window) { return !window.dialog && window.owner == kNoWindow; });
}

// The open modeless dialog made from the template `name`, or kNoWindow.
template <typename Windows>
WindowHandle FindModelessDialog(const Windows& windows, std::string_view name) {
    for (const auto& [handle, window] : windows)
        if (window->alive && window->dialog && !window->modal && window->tmpl &&
            ResourceNameEquals(window->tmpl->name, name))
            return handle;
    return kNoWindow;
}

// Asks each of `windows` still there whether the session may end (WM_QUERYENDSESSION);
// `answered` hears the answer before each is told it (WM_ENDSESSION). True when all agreed.
bool AskEndSession(Ui& ui, const std::vector<WindowHandle>& windows, const std::function<void(bool)>& answered);

}  // namespace kiv
