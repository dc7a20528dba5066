// The table of windows both backends keep (windows by handle, each with `handle`, `alive`,
// `dialog`, `modal`, `owner` and `tmpl`), and what the backends ask of it: the same
// questions, whatever else each backend keeps in a window.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/ui.h"

namespace kiv {

// The windows of one Ui by handle. A destroyed window stays, dead, until the Ui ends: a
// procedure may be running for it still.
template <typename Window>
class WindowTable {
public:
    // The living window with the handle; null for none.
    Window* Find(WindowHandle handle) {
        auto found = windows_.find(handle);
        return found != windows_.end() && found->second->alive ? found->second.get() : nullptr;
    }
    // The window with the handle, living or dead; it must have been made.
    Window& At(WindowHandle handle) { return *windows_.at(handle); }
    // A new window with the next free handle (never the broadcast handle).
    Window& Make(bool dialog) { return Make(dialog, std::make_unique<Window>()); }
    // The same for a window made by the caller (of a type derived from Window).
    Window& Make(bool dialog, std::unique_ptr<Window> window) {
        if (next_ == kBroadcastWindow) ++next_;
        window->handle = next_++;
        window->dialog = dialog;
        Window& made = *window;
        windows_[made.handle] = std::move(window);
        return made;
    }
    // Every window made, living or dead, in handle order.
    auto begin() { return windows_.begin(); }
    auto end() { return windows_.end(); }
    auto begin() const { return windows_.begin(); }
    auto end() const { return windows_.end(); }

private:
    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    WindowHandle next_ = 1;
};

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
