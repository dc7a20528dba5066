// The windows, dialogs, timers and menus as the window manager keeps them for every
// backend, and what it tells a record of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control_model.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/ui.h"

namespace kiv {

// A window or dialog as every backend keeps it.
struct WindowModel {
    virtual ~WindowModel() = default;

    WindowHandle handle = kNoWindow;
    bool alive = true;
    bool dialog = false;
    // Shared, so that a call keeps its procedure while the procedure destroys its window.
    std::shared_ptr<WindowProc> proc;
    std::shared_ptr<DialogProc> dialogProc;
    std::string className;
    std::string iconName;
    SysColour background = SysColour::Window;
    std::string title;  // Windows-1252
    std::uint32_t style = 0;
    WindowHandle owner = kNoWindow;
    Rect outer;
    ShowState show = ShowState::Hidden;
    bool enabled = true;
    MenuHandle menu = kNoMenu;
    SystemMenuState systemMenu;
    std::vector<std::string> shownTexts;  // the texts the transcript last said it shows
    // A dialog.
    const DialogTemplate* tmpl = nullptr;
    bool modal = false;
    bool ended = false;
    bool shown = false;  // made visible to the user
    int result = 0;
};

// What a backend keeps to run a timer natively (none where the script's clock runs them).
struct NativeTimer {
    virtual ~NativeTimer() = default;
};

struct TimerModel {
    WindowHandle window = kNoWindow;
    unsigned id = 0;
    long long interval = 0;  // ms
    long long due = 0;       // on the step clock of a scripted run
    std::unique_ptr<NativeTimer> native;
};

struct MenuItemModel {
    std::string text;  // Windows-1252 with its "&" marks
    int id = 0;
    std::uint32_t flags = MF_NONE;
    std::vector<MenuItemModel> items;
};

struct MenuModel {
    std::string name;
    std::vector<MenuItemModel> items;
};

// What the window manager tells a record of the run (a scripted run's transcript): windows
// shown, hidden and closed.
class WindowLog {
public:
    virtual ~WindowLog() = default;
    // A dialog has been told WM_INITDIALOG and is about to show: its controls and focus.
    virtual void DialogOpened(const WindowModel& dialog, const std::vector<const ControlModel*>& controls, int focus) = 0;
    // A modal dialog ended with the result.
    virtual void DialogClosed(const WindowModel& dialog, int result) = 0;
    virtual void MessageShown(const std::string& caption, const std::string& text, MbIcon icon, MbButtons buttons,
                              int defaultButton, bool systemModal) = 0;
    // A main window's show state changed (to window.show).
    virtual void WindowShowState(const WindowModel& window) = 0;
    // A main window shown, or a modeless dialog, is destroyed.
    virtual void WindowClosed(const WindowModel& window) = 0;
    virtual void Beeped() = 0;
};

}  // namespace kiv
