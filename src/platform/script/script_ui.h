// The script backend: a Ui without a display. Windows, dialogs, controls and menus are
// plain data here; whenever the program waits for the user, the next steps of the script
// act on the window that waits, and every thing the user would have seen goes to the
// transcript. docs/automation.md is the reference of the steps and the transcript.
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

struct ScriptUiOptions {
    std::vector<Step> steps;
    int scriptLines = 0;     // the script's last line, for the stop line at its end
    Clock* clock = nullptr;  // a FakeClock makes `wait` possible
    ResourceLookup resources;
    std::string desktopProfilePath;  // KIV_DESKTOP; empty: the backend's own defaults
    // How a stopped run ends: the process exits with the code (the program), or
    // ScriptStopped is thrown (in-process tests, script_session.h).
    bool exitOnStop = false;
    FaultyFiles* fileFaults = nullptr;  // what `files` steps set; null: none
};

class ScriptUi : public WindowManager, private ScriptHooks {
public:
    ScriptUi(ScriptUiOptions options, std::unique_ptr<Transcript> transcript);
    ~ScriptUi() override;

    const Transcript& transcript() const { return driver_.transcript(); }
    // The cursor the program asked for last (the transcript does not show cursors).
    CursorKind CurrentCursor() const { return cursor_; }
    // The first top-level window the program made: the one `command`, `close` and
    // `screen` act on.
    WindowHandle MainWindow() const { return main_; }
    // What the window shows, as the `screen` step writes it.
    std::vector<std::string> Screen(WindowHandle window);
    // Writes the stop line and ends the run with exit code 70 (see ScriptUiOptions).
    [[noreturn]] void StopRun(const std::string& why) { driver_.Stop(why); }

    // ---- Ui ----
    int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                   MbButtons buttons, int defaultButton = 1, bool systemModal = false) override;
    void Beep() override;
    void SetCursor(CursorKind cursor) override;
    bool RegisterClass(const WindowClass& windowClass) override;
    WindowHandle CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x, int y,
                              int cx, int cy, WindowHandle owner = kNoWindow) override;
    bool DestroyWindow(WindowHandle window) override;
    bool IsWindow(WindowHandle window) override;
    bool ShowWindow(WindowHandle window, ShowCommand command) override;
    ShowState GetShowState(WindowHandle window) override;
    void UpdateWindow(WindowHandle window) override;
    void InvalidateRect(WindowHandle window, const Rect* rect, bool erase) override;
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
    int RunMessageLoop() override;
    bool PeekAndDispatchMessage() override;
    bool SetTimer(WindowHandle window, unsigned id, unsigned intervalMs) override;
    bool KillTimer(WindowHandle window, unsigned id) override;
    int DialogBox(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam = 0) override;
    WindowHandle CreateDialog(std::string_view templateName, WindowHandle owner, DialogProc proc,
                              LParam initParam = 0) override;
    bool EndDialog(WindowHandle dialog, int result) override;
    const ControlTemplate* GetControlTemplate(WindowHandle dialog, int controlIndex) override;
    MenuHandle LoadMenu(std::string_view name) override;
    bool SetMenu(WindowHandle window, MenuHandle menu) override;
    MenuHandle GetMenu(WindowHandle window) override;
    void DrawMenuBar(WindowHandle window) override;
    bool CheckMenuItem(MenuHandle menu, int id, bool checked) override;
    bool EnableMenuItem(MenuHandle menu, int id, bool enable) override;
    bool DeleteSystemMenuItem(WindowHandle window, SystemCommand command) override;
    bool EnableSystemMenuItem(WindowHandle window, SystemCommand command, bool enable) override;
    std::unique_ptr<DeviceContext> BeginPaint(WindowHandle window, Rect* invalid = nullptr) override;
    std::unique_ptr<DeviceContext> GetDC(WindowHandle window) override;
    PenHandle GetStockPen(StockPen pen) override;
    BrushHandle GetStockBrush(StockBrush brush) override;
    FontHandle GetStockFont(StockFont font) override;
    PenHandle CreatePen(PenStyle style, int width, Colour colour) override;
    BrushHandle CreateSolidBrush(Colour colour) override;
    FontHandle CreateFont(int height, int weight, const std::string& face) override;
    bool DeletePen(PenHandle pen) override;
    bool DeleteBrush(BrushHandle brush) override;
    bool DeleteFont(FontHandle font) override;
    std::unique_ptr<PrinterContext> CreatePrinterDC(const std::string& driver, const std::string& device,
                                                    const std::string& port) override;
    bool WinHelp(WindowHandle window, const std::string& helpFile, HelpCommand command) override;
    std::unique_ptr<Profile> OpenDesktopProfile() override;
    Tray* GetTray() override { return &tray_; }
    int EndProgram(int exitCode) override;
    DateAnswer SetSystemDate(SystemDate& service, int year, int month, int day, const WhileWaiting& whileWaiting) override;

private:
    // A control: its model, its place and what the procedure drew on it.
    struct Control : ControlModel {
        Rect pixels;  // in the dialog's client area
        DisplayList drawing;
    };
    struct MenuItem {
        std::string text;
        int id = 0;
        std::uint32_t flags = MF_NONE;
        std::vector<MenuItem> items;
    };
    struct Menu {
        std::string name;
        std::vector<MenuItem> items;
    };
    struct Window {
        WindowHandle handle = kNoWindow;
        bool alive = true;
        bool dialog = false;
        WindowProc proc;
        std::string iconName;
        DialogProc dialogProc;
        const DialogTemplate* tmpl = nullptr;
        std::vector<Control> controls;
        bool modal = false;
        bool ended = false;
        int result = 0;
        int focus = -1;
        bool shown = false;  // a dialog: made visible to the user
        std::string title;
        std::uint32_t style = 0;
        WindowHandle owner = kNoWindow;
        Rect outer;
        ShowState show = ShowState::Hidden;
        bool enabled = true;
        MenuHandle menu = kNoMenu;
        Rect invalid;
        DisplayList screen;
        SystemMenuState systemMenu;
        std::vector<std::string> shownTexts;  // the texts the transcript last said it shows
    };
    struct Timer {
        WindowHandle window;
        unsigned id;
        long long interval;
        long long due;
    };
    using Box = WaitingBox;
    using Target = StepTarget;

    // Windows, messages, loops and timers (script_windows.cpp).
    Window* Find(WindowHandle window) { return windows_.Find(window); }
    Window& Make(bool dialog);
    bool DispatchQueued() { return messages_.DispatchOne(*this); }
    bool DispatchPaint();
    void Paint(Window& window);
    Rect ClientOf(const Window& window) const;
    void SendSize(Window& window);
    void LogShow(const Window& window);
    void FireTimersUntil(long long until);
    void LogShownTexts(Window& window);

    // Dialogs and controls (script_dialogs.cpp); menus (script_menus.cpp); drawing, the
    // printer, help and the desktop (script_desktop.cpp).
    Control* Resolve(WindowHandle dialog, ControlRef control);
    ControlModel* ControlOf(WindowHandle dialog, ControlRef control) override { return Resolve(dialog, control); }
    void ShowControlChange(WindowHandle dialog, ControlModel& control, ControlChange change, int line) override;
    void FocusControlIn(WindowHandle dialog, int index) override { MoveFocus(*Find(dialog), index); }
    void SetControlFont(WindowHandle, ControlModel&, FontHandle) override {}
    void MakeControls(Window& dialog);
    void RunInit(Window& dialog, LParam initParam);
    void ShowDialog(Window& dialog);
    void DrawControl(Window& dialog, int index, unsigned action, unsigned state);
    void OwnerFocusMoved(WindowHandle owner, bool back);
    void MoveFocus(Window& dialog, int index);
    int FirstFocusable(const Window& dialog) const;
    void SendCommand(Window& dialog, int index, std::uint16_t code);

    // What the steps do here (script_steps.cpp).
    std::optional<WindowView> ViewOf(WindowHandle window) override;
    WindowHandle MainWindowHandle() override { return main_; }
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
    void KeyIn(WindowHandle dialog, const std::string& word) override;
    void HighlightCommand(int id) override;
    void InvokeCommand(int id) override { PostMessage(main_, WM_COMMAND, static_cast<WParam>(id), 0); }
    void CloseMainWindow() override { PostMessage(main_, WM_CLOSE, 0, 0); }
    void WaitFor(long long ms) override { FireTimersUntil(clock_.elapsedMs + ms); }
    void EndTheSession() override;
    struct KeyView;
    void StepArrow(Window& dialog, int direction);
    void LogDialogOpen(Window& dialog);
    ControlState StateOf(const Window& dialog, const Control& control) const;

    ScriptUiOptions options_;
    ScriptDriver driver_;
    ScriptedTray tray_{driver_, nullptr};

    WindowTable<Window> windows_;
    WindowHandle main_ = kNoWindow;
    WindowClasses classes_;
    MessageQueue messages_;
    TimerTable<Timer> timers_;
    StepClock clock_;
    MenuTable<Menu> menus_;
    GdiObjects objects_;

    CursorKind cursor_ = CursorKind::Arrow;
};

}  // namespace kiv::script
