// The part of the Ui every backend shares, written once: the windows and dialogs as plain
// data (WindowModel), their controls (control_model.h), the menus, the registered classes
// and the posted messages, with what each call of the Ui does to them and answers. A
// backend derives from it, makes its windows of a type derived from WindowModel, keeps
// its controls, and shows what changes through the hooks below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control_model.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resources.h"
#include "platform/ui/timer_table.h"
#include "platform/ui/ui.h"
#include "platform/ui/window_rules.h"
#include "platform/ui/window_table.h"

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

// The answer a message box gives when the session has ended under it.
int RefusingAnswer(MbButtons buttons);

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

// What changed in a control's model, for the backend to show.
enum class ControlChange {
    Text,
    Checked,
    Enabled,
    Visible,
    Limit,
    Redraw,
    LineInserted,  // at the line given
    LineDeleted,   // at the line given
    LinesCleared,
    Selection,
    Drawing,  // an owner-drawn control is to be drawn again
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
};

class WindowManager : public Ui {
public:
    // What happens to the windows is told to `log` (none when null), which outlives this.
    WindowManager(ResourceLookup resources, WindowLog* log);

    bool RegisterClass(const WindowClass& windowClass) override;
    WindowHandle CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x, int y,
                              int cx, int cy, WindowHandle owner = kNoWindow) override;
    bool DestroyWindow(WindowHandle window) override;
    bool IsWindow(WindowHandle window) override;
    bool ShowWindow(WindowHandle window, ShowCommand command) override;
    ShowState GetShowState(WindowHandle window) override;
    bool SetWindowSize(WindowHandle window, int cx, int cy) override;
    Rect GetWindowRect(WindowHandle window) override;
    Rect GetClientRect(WindowHandle window) override;
    void SetWindowText(WindowHandle window, const std::string& text) override;
    std::string GetWindowText(WindowHandle window) override;
    bool EnableWindow(WindowHandle window, bool enable) override;
    bool IsWindowEnabled(WindowHandle window) override;
    int GetSystemMetrics(SystemMetric metric) override;
    Colour GetSysColor(SysColour colour) override;
    LResult DefWindowProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) override;
    LResult SendMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) override;
    bool PostMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) override;
    void PostQuitMessage(int exitCode) override;
    bool SetTimer(WindowHandle window, unsigned id, unsigned intervalMs) override;
    bool KillTimer(WindowHandle window, unsigned id) override;
    int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                   MbButtons buttons, int defaultButton = 1, bool systemModal = false) override;
    int DialogBox(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam = 0) override;
    WindowHandle CreateDialog(std::string_view templateName, WindowHandle owner, DialogProc proc,
                              LParam initParam = 0) override;
    bool EndDialog(WindowHandle dialog, int result) override;
    const ControlTemplate* GetControlTemplate(WindowHandle dialog, int controlIndex) override;
    void SetDlgItemText(WindowHandle dialog, ControlRef control, const std::string& text) override;
    std::string GetDlgItemText(WindowHandle dialog, ControlRef control, std::size_t maxChars) override;
    void CheckDlgButton(WindowHandle dialog, ControlRef control, bool checked) override;
    bool IsDlgButtonChecked(WindowHandle dialog, ControlRef control) override;
    void EnableDlgItem(WindowHandle dialog, ControlRef control, bool enable) override;
    bool IsDlgItemEnabled(WindowHandle dialog, ControlRef control) override;
    void ShowDlgItem(WindowHandle dialog, ControlRef control, bool show) override;
    void SetDlgItemFocus(WindowHandle dialog, ControlRef control) override;
    void LimitDlgItemText(WindowHandle dialog, ControlRef control, int maxChars) override;
    void SetDlgItemFont(WindowHandle dialog, ControlRef control, FontHandle font) override;
    void SetDlgItemRedraw(WindowHandle dialog, ControlRef control, bool redraw) override;
    void InvalidateDlgItem(WindowHandle dialog, ControlRef control) override;
    int ListAddString(WindowHandle dialog, ControlRef list, const std::string& text) override;
    int ListInsertString(WindowHandle dialog, ControlRef list, int index, const std::string& text) override;
    int ListDeleteString(WindowHandle dialog, ControlRef list, int index) override;
    int ListGetCount(WindowHandle dialog, ControlRef list) override;
    std::string ListGetText(WindowHandle dialog, ControlRef list, int index) override;
    int ListSetItemData(WindowHandle dialog, ControlRef list, int index, std::int32_t data) override;
    std::int32_t ListGetItemData(WindowHandle dialog, ControlRef list, int index) override;
    int ListGetCurSel(WindowHandle dialog, ControlRef list) override;
    int ListSetCurSel(WindowHandle dialog, ControlRef list, int index) override;
    void ListResetContent(WindowHandle dialog, ControlRef list) override;
    MenuHandle LoadMenu(std::string_view name) override;
    bool SetMenu(WindowHandle window, MenuHandle menu) override;
    MenuHandle GetMenu(WindowHandle window) override;
    void DrawMenuBar(WindowHandle window) override;
    bool CheckMenuItem(MenuHandle menu, int id, bool checked) override;
    bool EnableMenuItem(MenuHandle menu, int id, bool enable) override;
    bool DeleteSystemMenuItem(WindowHandle window, SystemCommand command) override;
    bool EnableSystemMenuItem(WindowHandle window, SystemCommand command, bool enable) override;

protected:
    // ---- What the backend provides: its windows, and what it shows of changes.
    // A new window of the backend's type (derived from WindowModel).
    virtual std::unique_ptr<WindowModel> NewWindow() = 0;
    // The window's client area.
    virtual Rect ClientOf(const WindowModel& window) const = 0;
    // A main window is made, before it is told WM_CREATE: its native window.
    virtual void MainWindowMade(WindowModel& window) = 0;
    // The window is destroyed: hidden before it is told WM_DESTROY, gone after.
    virtual void WindowHiding(WindowModel& window) = 0;
    virtual void WindowGone(WindowModel& window) = 0;
    // A timer set: when it is due first, and its native timer if any.
    virtual void TimerStarted(TimerModel& timer) = 0;
    // True when the timer asked for is refused (a scripted run refuses some on purpose).
    virtual bool RefusesTimer() { return false; }
    // The show state changed to window.show by the command (its native window follows;
    // a window shown normally is to be painted whole).
    virtual void ShowStateChanged(WindowModel& window, ShowCommand command) = 0;
    // After a window was shown and told its size.
    virtual void WindowShown(WindowModel&) {}
    // The whole client area is to be painted.
    virtual void InvalidateClient(WindowModel& window) = 0;
    virtual void WindowResized(WindowModel&) {}
    virtual void TitleChanged(WindowModel&) {}
    virtual void EnabledChanged(WindowModel&, bool /*wasEnabled*/) {}
    // Where the window is on the screen now (its outer rectangle).
    virtual Rect WindowPlace(const WindowModel& window) { return window.outer; }
    virtual int SystemMetricOf(SystemMetric metric) = 0;
    // A message was posted or the quit asked for: the backend's loop is to come round to it.
    virtual void MessagesWaiting() {}
    // A dialog is made from dialog.tmpl: its native dialog and its controls.
    virtual void DialogMade(WindowModel& dialog) = 0;
    // The dialog is shown to the user (dialog.shown is set): its owner-drawn controls are
    // drawn whole.
    virtual void ShowDialog(WindowModel& dialog) = 0;
    // The modal dialog's loop, until it is ended or destroyed.
    virtual void RunModalLoop(WindowModel& dialog) = 0;
    // A modal dialog was ended: its loop is to end.
    virtual void DialogEnded(WindowModel&) {}
    // A modal dialog is gone, after its WM_DESTROY: its native dialog goes too.
    virtual void DialogDismissed(WindowModel&) {}
    // A modal dialog or message box shown over `owner` takes the focus from it; gone, it
    // gives the focus back (taken: it had been shown and took it).
    virtual void OwnerLosesFocus(WindowHandle) {}
    virtual void OwnerRegainsFocus(WindowHandle, bool /*taken*/) {}
    // The message box is shown and answered (IDOK, IDCANCEL ...).
    struct BoxRequest {
        WindowHandle owner;
        const std::string& text;
        const std::string& caption;
        MbIcon icon;
        MbButtons buttons;
        int defaultButton;
        bool systemModal;
    };
    virtual int AskUser(const BoxRequest& box) = 0;
    // The control with the focus in the dialog; -1 for none.
    virtual int FocusIndexIn(WindowHandle dialog) = 0;
    // The session has ended: nothing more is shown.
    virtual bool SessionOver() const { return false; }
    // The window's menu changed from `before` to window.menu; the menu's items changed.
    virtual void MenuAttached(WindowModel&, MenuHandle /*before*/) {}
    virtual void MenuBarChanged(WindowModel&) {}
    virtual void MenuItemChanged(const MenuItemModel&) {}
    virtual void SystemMenuChanged(WindowModel&) {}

    // ---- What the backend asks.
    WindowModel* FindModel(WindowHandle window) { return windows_.Find(window); }
    WindowModel& MakeModel(bool dialog) { return windows_.Make(dialog, NewWindow()); }
    WindowTable<WindowModel>& Windows() { return windows_; }
    MenuTable<MenuModel>& Menus() { return menus_; }
    TimerTable<TimerModel>& Timers() { return timers_; }
    MessageQueue& Messages() { return messages_; }
    const ResourceLookup& Resources() const { return resources_; }
    // The first top-level window the program made.
    WindowHandle TheMainWindow() const { return main_; }
    // A posted message handled; false when none waits.
    bool DispatchQueued() { return messages_.DispatchOne(*this); }
    // A later record of the run (the desktop backend makes its own once it is running).
    void SetLog(WindowLog* log) { log_ = log; }
    // The dialog's controls in template order.
    std::vector<const ControlModel*> ControlsOf(WindowHandle dialog);
    // Tells the window its size (WM_SIZE).
    void SendSize(WindowModel& window);
    // The transcript's line of a main window's show state.
    void LogShow(const WindowModel& window);

    // ---- The controls.
    // The control a reference names in a living dialog; null for none.
    virtual ControlModel* ControlOf(WindowHandle dialog, ControlRef control) = 0;
    // Shows what changed in the control's model (line: the line inserted or deleted).
    virtual void ShowControlChange(WindowHandle dialog, ControlModel& control, ControlChange change, int line) = 0;
    // Gives the control the focus, as the dialog manager does.
    virtual void FocusControlIn(WindowHandle dialog, int index) = 0;
    virtual void SetControlFont(WindowHandle dialog, ControlModel& control, FontHandle font) = 0;

private:
    WindowModel& MakeDialog(const DialogTemplate& tmpl, WindowHandle owner, DialogProc proc, bool modal);
    void RunInit(WindowHandle dialog, LParam initParam);
    int FirstFocusable(WindowHandle dialog);

    ResourceLookup resources_;
    WindowLog* log_;
    WindowTable<WindowModel> windows_;
    WindowHandle main_ = kNoWindow;
    WindowClasses classes_;
    MessageQueue messages_;
    MenuTable<MenuModel> menus_;
    TimerTable<TimerModel> timers_;

    // Sets what `set` sets in the control the reference names and shows the change.
    template <typename Set>
    void Change(WindowHandle dialog, ControlRef control, ControlChange change, Set set);
    ControlModel* ListOf(WindowHandle dialog, ControlRef list);
    ControlModel* LineOf(WindowHandle dialog, ControlRef list, int index);
};

}  // namespace kiv
