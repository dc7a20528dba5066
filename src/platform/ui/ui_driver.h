// What a backend provides to the window manager (window_manager.h), which keeps the model of
// the windows, dialogs, controls, menus, timers and messages and implements the Ui once:
// the backend makes and shows the native things the model describes, reports the user's
// input into the model, and runs its loops, drawing, printers and the desktop's services.
// A backend derives from WindowManager and overrides these.
#pragma once

#include <memory>
#include <string>

#include "platform/system_date.h"
#include "platform/ui/control_model.h"
#include "platform/ui/drawing.h"
#include "platform/ui/printer.h"
#include "platform/ui/ui.h"
#include "platform/ui/window_model.h"

namespace kiv {

class Profile;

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

class UiDriver {
public:
    virtual ~UiDriver() = default;

    // ---- Windows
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
    // A window shown already was shown again (SW_SHOW, SW_SHOWNORMAL): it comes to the front.
    virtual void BringToFront(WindowModel&) {}
    // After a window was shown and told its size.
    virtual void WindowShown(WindowModel&) {}
    // The whole client area is to be painted.
    virtual void InvalidateClient(WindowModel& window) = 0;
    virtual void WindowResized(WindowModel&) {}
    virtual void TitleChanged(WindowModel&) {}
    // A window procedure named an area of the client for screen readers (Ui::NameArea).
    virtual void AreaNamed(WindowModel&, const Rect& /*area*/, const std::string& /*words*/) {}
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

    // ---- Controls
    // The control a reference names in a living dialog; null for none.
    virtual ControlModel* ControlOf(WindowHandle dialog, ControlRef control) = 0;
    // Shows what changed in the control's model (line: the line inserted or deleted).
    virtual void ShowControlChange(WindowHandle dialog, ControlModel& control, ControlChange change, int line) = 0;
    // Gives the control the focus, as the dialog manager does.
    virtual void FocusControlIn(WindowHandle dialog, int index) = 0;
    virtual void SetControlFont(WindowHandle dialog, ControlModel& control, FontHandle font) = 0;

    // ---- Painting and the loops
    // UpdateWindow: what is to be repainted is painted now.
    virtual void PaintNow(WindowModel& window) = 0;
    // InvalidateRect: the area (of the client area) is to be repainted, erased first or not.
    virtual void Invalidate(WindowModel& window, const Rect& area, bool erase) = 0;
    virtual std::unique_ptr<DeviceContext> PaintContext(WindowHandle window, Rect* invalid) = 0;
    virtual std::unique_ptr<DeviceContext> MeasuringContext(WindowHandle window) = 0;
    // RunMessageLoop and PeekAndDispatchMessage.
    virtual int RunMainLoop() = 0;
    virtual bool PumpOnce() = 0;

    // ---- Drawing objects the program makes
    virtual PenHandle NewPen(PenStyle style, int width, Colour colour) = 0;
    virtual BrushHandle NewBrush(Colour colour) = 0;
    virtual FontHandle NewFont(int height, int weight, const std::string& face) = 0;
    virtual bool ReleasePen(PenHandle pen) = 0;
    virtual bool ReleaseBrush(BrushHandle brush) = 0;
    virtual bool ReleaseFont(FontHandle font) = 0;

    // ---- The desktop's services
    virtual void SoundBeep() {}
    virtual void ShowCursorKind(CursorKind cursor) = 0;
    virtual std::unique_ptr<PrinterContext> OpenPrinter(const std::string& driver, const std::string& device,
                                                        const std::string& port) = 0;
    virtual bool ShowHelp(WindowHandle window, const std::string& helpFile, HelpCommand command) = 0;
    virtual std::unique_ptr<Profile> DesktopProfile() = 0;
    virtual int ProgramEnds(int exitCode) = 0;
    virtual DateAnswer RequestSystemDate(SystemDate& service, int year, int month, int day,
                                         const WhileWaiting& whileWaiting) = 0;
};

}  // namespace kiv
