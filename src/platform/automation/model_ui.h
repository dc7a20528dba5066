// A backend without native widgets, run by a script: the window manager's model is all
// there is of its windows, dialogs, controls and menus, the steps act on it whenever the
// program waits for the user (the script driver's hooks served from the model), owner-drawn
// controls and windows draw into recording contexts, and every thing the user would have
// seen goes to the transcript. What such a backend adds is its printers and its desktop's
// settings (OpenPrinter, DesktopProfile). docs/automation.md is the reference of the steps
// and the transcript.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/recorded_drawing.h"
#include "platform/automation/script_driver.h"
#include "platform/automation/scripted_tray.h"
#include "platform/automation/step_clock.h"
#include "platform/clock.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_rules.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timer_table.h"
#include "platform/ui/ui.h"
#include "platform/ui/window_manager.h"
#include "platform/ui/window_table.h"

namespace kiv::script {

struct ModelUiOptions {
    std::vector<Step> steps;
    int scriptLines = 0;     // the script's last line, for the stop line at its end
    Clock* clock = nullptr;  // a FakeClock makes `wait` possible
    ResourceLookup resources;
    // How a stopped run ends: the process exits with the code (the program), or
    // ScriptStopped is thrown (in-process tests).
    bool exitOnStop = false;
    FaultyFiles* fileFaults = nullptr;  // what `files` steps set; null: none
};

class ModelUi : public WindowManager, private ScriptHooks {
public:
    ModelUi(ModelUiOptions options, std::unique_ptr<Transcript> transcript);
    ~ModelUi() override;

    const Transcript& transcript() const { return driver_.transcript(); }
    // The cursor the program asked for last (the transcript does not show cursors).
    CursorKind CurrentCursor() const { return cursor_; }
    // The first top-level window the program made: the one `command`, `close` and
    // `screen` act on.
    WindowHandle MainWindow() const { return TheMainWindow(); }
    // What the window shows, as the `screen` step writes it.
    std::vector<std::string> Screen(WindowHandle window);
    // Writes the stop line and ends the run with exit code 70 (see ModelUiOptions).
    [[noreturn]] void StopRun(const std::string& why) { driver_.Stop(why); }
    // The script's tray (`tray on`, `tray click`, `tray menu N`).
    Tray* GetTray() override { return &tray_; }

    // ---- What the backend does for the window manager (ui_driver.h) ----
    void ShowCursorKind(CursorKind cursor) override;
    void PaintNow(WindowModel& window) override;
    void Invalidate(WindowModel& window, const Rect& area, bool erase) override;
    int RunMainLoop() override;
    bool PumpOnce() override;
    std::unique_ptr<DeviceContext> PaintContext(WindowHandle window, Rect* invalid) override;
    std::unique_ptr<DeviceContext> MeasuringContext(WindowHandle window) override;
    PenHandle NewPen(PenStyle style, int width, Colour colour) override;
    BrushHandle NewBrush(Colour colour) override;
    FontHandle NewFont(int height, int weight, const std::string& face) override;
    bool ReleasePen(PenHandle pen) override;
    bool ReleaseBrush(BrushHandle brush) override;
    bool ReleaseFont(FontHandle font) override;
    bool ShowHelp(WindowHandle window, const std::string& helpFile, HelpCommand command) override;
    int ProgramEnds(int exitCode) override;
    DateAnswer RequestSystemDate(SystemDate& service, int year, int month, int day,
                                 const WhileWaiting& whileWaiting) override;

protected:
    ScriptDriver& Script() { return driver_; }
    GdiObjects& Objects() { return objects_; }

private:
    // A control: its model, its place and what the procedure drew on it.
    struct Control : ControlModel {
        Rect pixels;  // in the dialog's client area
        DisplayList drawing;
    };
    struct Window : WindowModel {
        std::vector<Control> controls;
        int focus = -1;
        Rect invalid;
        DisplayList screen;
    };
    using Box = WaitingBox;
    using Target = StepTarget;

    // Windows, messages, loops and timers (model_windows.cpp).
    Window* Find(WindowHandle window) { return static_cast<Window*>(FindModel(window)); }
    Window& Make(bool dialog) { return static_cast<Window&>(MakeModel(dialog)); }
    std::unique_ptr<WindowModel> NewWindow() override { return std::make_unique<Window>(); }
    Rect ClientOf(const WindowModel& window) const override;
    void MainWindowMade(WindowModel&) override {}
    void WindowHiding(WindowModel&) override {}
    void WindowGone(WindowModel&) override {}
    void TimerStarted(TimerModel& timer) override { timer.due = clock_.elapsedMs + timer.interval; }
    bool RefusesTimer() override;
    void ShowStateChanged(WindowModel&, ShowCommand) override {}
    void InvalidateClient(WindowModel& window) override { static_cast<Window&>(window).invalid = ClientOf(window); }
    int SystemMetricOf(SystemMetric metric) override;
    bool DispatchPaint();
    void Paint(Window& window);
    void FireTimersUntil(long long until);
    void LogShownTexts(Window& window);

    // Dialogs and controls (model_dialogs.cpp); drawing, help and the date
    // (model_drawing.cpp).
    Control* Resolve(WindowHandle dialog, ControlRef control);
    ControlModel* ControlOf(WindowHandle dialog, ControlRef control) override { return Resolve(dialog, control); }
    void ShowControlChange(WindowHandle dialog, ControlModel& control, ControlChange change, int line) override;
    void FocusControlIn(WindowHandle dialog, int index) override { MoveFocus(*Find(dialog), index); }
    void SetControlFont(WindowHandle, ControlModel&, FontHandle) override {}
    void DialogMade(WindowModel& dialog) override;
    void ShowDialog(WindowModel& dialog) override;
    void RunModalLoop(WindowModel& dialog) override;
    void OwnerLosesFocus(WindowHandle owner) override { OwnerFocusMoved(owner, false); }
    void OwnerRegainsFocus(WindowHandle owner, bool taken) override {
        if (taken) OwnerFocusMoved(owner, true);
    }
    int AskUser(const BoxRequest& request) override;
    int FocusIndexIn(WindowHandle dialog) override { return Find(dialog)->focus; }
    void DrawControl(Window& dialog, int index, unsigned action, unsigned state);
    void OwnerFocusMoved(WindowHandle owner, bool back);
    void MoveFocus(Window& dialog, int index);
    void SendCommand(Window& dialog, int index, std::uint16_t code, bool byKeyboard = false);

    // What the steps do here (model_steps.cpp).
    std::optional<WindowView> ViewOf(WindowHandle window) override;
    WindowHandle MainWindowHandle() override { return TheMainWindow(); }
    WindowHandle FindModelessDialogNamed(std::string_view name) override;
    ControlState ReadControl(WindowHandle dialog, int index) override;
    void WriteMenuOf(WindowHandle window, const LineSink& line) override;
    CommandView FindCommand(WindowHandle main, int id) override;
    std::vector<std::string> ScreenLines(WindowHandle window) override { return Screen(window); }
    void AnswerBox(WaitingBox& box, int answer) override { box.answer = answer; }
    void TypeInto(WindowHandle dialog, int index, const std::string& utf8) override;
    void ClickControl(WindowHandle dialog, int index) override;
    void PressControl(WindowHandle dialog, int index) override;
    void SelectLine(WindowHandle dialog, int index, int line) override;
    void ClickLineAgain(WindowHandle dialog, int index, int line) override;
    void KeyIn(WindowHandle dialog, const std::string& word) override;
    void HighlightCommand(int id) override;
    void InvokeCommand(int id) override { PostMessage(TheMainWindow(), WM_COMMAND, static_cast<WParam>(id), 0); }
    void CloseMainWindow() override { PostMessage(TheMainWindow(), WM_CLOSE, 0, 0); }
    void WaitFor(long long ms) override { FireTimersUntil(clock_.elapsedMs + ms); }
    void EndTheSession() override;
    void StepArrow(Window& dialog, int direction, bool vertical);
    void PressSpace(Window& dialog);
    ControlState StateOf(const Window& dialog, const Control& control) const;

    ModelUiOptions options_;
    ScriptDriver driver_;
    ScriptedTray tray_{driver_, nullptr};

    StepClock clock_;
    GdiObjects objects_;

    CursorKind cursor_ = CursorKind::Arrow;
};

}  // namespace kiv::script
