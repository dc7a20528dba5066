/*
 * Plain functions that compute a window's state, size and colours from their arguments alone, and
 * a class registry that lower-cases names both when storing and when finding.
 */
#include "platform/ui/window_rules.h"

#include <algorithm>
#include <cctype>

namespace kiv {

ShowState ShowStateAfter(ShowState before, ShowCommand command) {
    switch (command) {
    case ShowCommand::Hide: return ShowState::Hidden;
    // A minimized window stays an icon here; only ShowNormal and Restore bring it back to Normal.
    case ShowCommand::Show: return before == ShowState::Minimized ? before : ShowState::Normal;
    case ShowCommand::ShowNormal:
    case ShowCommand::Restore: return ShowState::Normal;
    case ShowCommand::ShowMinNoActive:
    case ShowCommand::Minimize: return ShowState::Minimized;
    }
    return before;
}

Rect MainClientRect(const Rect& outer, int border, int caption, int menuBar) {
    int width = outer.Width() - 2 * border;
    int height = outer.Height() - caption - menuBar - 2 * border;
    // An outer 200 by 100 with border 1, caption 20 and menu bar 18 gives 198 by 60; the clamp
    // also keeps SizeParamsOf from wrapping a negative size to a large one.
    return {0, 0, std::max(0, width), std::max(0, height)};
}

SizeParams SizeParamsOf(ShowState show, const Rect& client) {
    if (show == ShowState::Minimized) return {SIZE_MINIMIZED, 0};
    return {SIZE_RESTORED,
            MakeLong(static_cast<std::uint16_t>(client.Width()), static_cast<std::uint16_t>(client.Height()))};
}

Colour DesktopSysColour(SysColour colour) {
    switch (colour) {
    case SysColour::Window: return Rgb(255, 255, 255);
    case SysColour::WindowText:
    case SysColour::ButtonText: return Rgb(0, 0, 0);
    case SysColour::ButtonFace:
    case SysColour::ScrollBar: return Rgb(192, 192, 192);
    case SysColour::ButtonShadow:
    case SysColour::GrayText: return Rgb(128, 128, 128);
    }
    return Rgb(0, 0, 0);
}

std::string LowerCase(std::string_view name) {
    std::string key(name);
    // Without the unsigned cast, bytes above 127 could reach tolower as negative values, which is
    // undefined.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool WindowClasses::Register(const WindowClass& windowClass) {
    // A duplicate leaves the first registration in place.
    return classes_.emplace(LowerCase(windowClass.name), windowClass).second;
}

const WindowClass* WindowClasses::Find(std::string_view name) const {
    auto found = classes_.find(LowerCase(name));
    return found == classes_.end() ? nullptr : &found->second;
}

}  // namespace kiv
