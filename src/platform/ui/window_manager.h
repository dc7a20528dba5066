// The Ui, implemented once for every backend: the windows and dialogs as plain data
// (window_model.h), their controls (control_model.h), the menus, timers, registered classes
// and posted messages, what each call of the Ui does to them and answers, the dialog
// runner and the message box's frame. A backend derives from it, makes its windows of a
// type derived from WindowModel, keeps its controls, and provides the calls of UiDriver
// (ui_driver.h): the native windows, loops, drawing and services.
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
#include "platform/ui/ui_driver.h"
#include "platform/ui/window_model.h"
#include "platform/ui/window_rules.h"
#include "platform/ui/window_table.h"

namespace kiv {

// The answer a message box gives when the session has ended under it.
int RefusingAnswer(MbButtons buttons);

// Puts the program's calls and the backend's calls in one object: Ui is inherited publicly,
// UiDriver as protected, so code outside sees the first and a backend fills in the second. Some
// overrides pass straight to a driver call inline, while the rest are defined out of line over the
// tables held here. Windows travel as handles, and FindModel turns a handle into its model, or
// null once the window is dead. ModelKeys shows a dialog to the keyboard code through the same
// lookups and sends its commands back through SendMessage.
class WindowManager : public Ui, protected UiDriver {
public:
    // What happens to the windows is told to `log` (none when null), which outlives this.
    WindowManager(ResourceLookup resources, WindowLog* log);

    bool RegisterClass(const WindowClass& windowClass) override;
    // C++ takes a default argument from the static type of the call, not from the override that
    // runs. A default changed only here would therefore not reach callers that hold a Ui, so keep
    // this one, and those of MessageBox and the dialog calls, equal to the base's.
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
    // The procedure may destroy its own window or others before this returns, so look a window up
    // again by handle afterwards. An earlier model pointer still points to memory, since the table
    // keeps dead windows, but its `alive` may be false.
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
    void UpdateWindow(WindowHandle window) override;
    void InvalidateRect(WindowHandle window, const Rect* rect, bool erase) override;
    void NameArea(WindowHandle window, const Rect& area, const std::string& words) override;
    // The driver's call has a name of its own here and in the other one-line overrides, so a
    // backend supplies RunMainLoop and leaves this one alone.
    int RunMessageLoop() override { return RunMainLoop(); }
    bool PeekAndDispatchMessage() override { return PumpOnce(); }
    // The caller owns the context returned. A null `invalid` is handed on as it is, so
    // PaintContext has to accept null.
    std::unique_ptr<DeviceContext> BeginPaint(WindowHandle window, Rect* invalid = nullptr) override {
        return PaintContext(window, invalid);
    }
    std::unique_ptr<DeviceContext> GetDC(WindowHandle window) override { return MeasuringContext(window); }
    PenHandle GetStockPen(StockPen pen) override;
    BrushHandle GetStockBrush(StockBrush brush) override;
    FontHandle GetStockFont(StockFont font) override;
    PenHandle CreatePen(PenStyle style, int width, Colour colour) override { return NewPen(style, width, colour); }
    BrushHandle CreateSolidBrush(Colour colour) override { return NewBrush(colour); }
    FontHandle CreateFont(int height, int weight, const std::string& face) override {
        return NewFont(height, weight, face);
    }
    bool DeletePen(PenHandle pen) override { return ReleasePen(pen); }
    bool DeleteBrush(BrushHandle brush) override { return ReleaseBrush(brush); }
    bool DeleteFont(FontHandle font) override { return ReleaseFont(font); }
    void Beep() override;
    void SetCursor(CursorKind cursor) override { ShowCursorKind(cursor); }
    std::unique_ptr<PrinterContext> CreatePrinterDC(const std::string& driver, const std::string& device,
                                                    const std::string& port) override {
        return OpenPrinter(driver, device, port);
    }
    bool WinHelp(WindowHandle window, const std::string& helpFile, HelpCommand command) override {
        return ShowHelp(window, helpFile, command);
    }
    std::unique_ptr<Profile> OpenDesktopProfile() override;
    int EndProgram(int exitCode) override { return ProgramEnds(exitCode); }
    DateAnswer SetSystemDate(SystemDate& service, int year, int month, int day,
                             const WhileWaiting& whileWaiting) override {
        return RequestSystemDate(service, year, month, day, whileWaiting);
    }

protected:
    // ---- What the backend asks.
    WindowModel* FindModel(WindowHandle window) { return windows_.Find(window); }
    // NewWindow supplies the object, so the model has the backend's derived type; the table then
    // takes ownership and sets only `handle` and `dialog`. Other fields keep their defaults
    // (alive, hidden, no owner) until the caller fills them in. Handles count up from 1, passing
    // over the broadcast handle, and are not reused: if window 1 is destroyed, the next after
    // window 2 is still 3. The reference stays valid when more windows are made, because the map
    // holds pointers.
    WindowModel& MakeModel(bool dialog) { return windows_.Make(dialog, NewWindow()); }
    // Iterating this also meets dead windows, so test `alive`. To send messages to several, take
    // the handles first with LivingWindows and find each again before its turn, since an earlier
    // procedure may have destroyed it.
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
    // A dialog of the model as the dialog manager's keys (dialog_keys.h) see it.
    class ModelKeys {
    public:
        // Keeps a handle rather than a model pointer, so each question is answered from the
        // dialog's present state. The manager is held by reference and must outlive this object.
        ModelKeys(WindowManager& ui, WindowHandle dialog) : ui_(ui), dialog_(dialog) {}
        // Builds the whole control list on each call, so a loop over many controls does better to
        // keep the count.
        int Count() const { return static_cast<int>(ui_.ControlsOf(dialog_).size()); }
        const ControlTemplate& Template(int index) const { return *At(index).tmpl; }
        // Refers into the control itself; copy the text if it is needed after a call that may
        // change or destroy the control.
        const std::string& Text(int index) const { return At(index).text; }
        bool Enabled(int index) const { return At(index).enabled; }
        bool Visible(int index) const { return At(index).visible; }
        int Focus() const { return ui_.FocusIndexIn(dialog_); }
        void SetFocus(int index) { ui_.FocusControlIn(dialog_, index); }
        // Ask this after Command or SetFocus and before any further question about a control: the
        // dialog's procedure may have closed the dialog meanwhile.
        bool Alive() const { return ui_.FindModel(dialog_) != nullptr; }
        // The id goes in wParam, the control's index and the notification code together in lParam.
        // The procedure's answer is dropped.
        void Command(int id, int index, std::uint16_t code) {
            ui_.SendMessage(dialog_, WM_COMMAND, static_cast<WParam>(id), MakeCommandParam(index, code));
        }
        void Beep() { ui_.Beep(); }

    private:
        // Dereferences the lookup without a test, so the dialog must be alive and the index must
        // name one of its controls, from 0 to Count() - 1.
        const ControlModel& At(int index) const { return *ui_.ControlOf(dialog_, ControlRef::At(0, index)); }
        WindowManager& ui_;
        WindowHandle dialog_;
    };
    ModelKeys KeysOf(WindowHandle dialog) { return {*this, dialog}; }
    // The dialog's controls in template order.
    std::vector<const ControlModel*> ControlsOf(WindowHandle dialog);
    // Tells the window its size (WM_SIZE).
    void SendSize(WindowModel& window);
    // The transcript's line of a main window's show state.
    void LogShow(const WindowModel& window);

private:
    // The model refers to its template by pointer, so the template must live as long as the model,
    // which is beyond the dialog's destruction. `modal` matters after creation too:
    // FindModelessDialog passes over modal dialogs.
    WindowModel& MakeDialog(const DialogTemplate& tmpl, WindowHandle owner, DialogProc proc, bool modal);
    void RunInit(WindowHandle dialog, LParam initParam);
    int FirstFocusable(WindowHandle dialog);

    ResourceLookup resources_;
    // Not owned and may be null, so test it before each use. SetLog can replace it during the run.
    WindowLog* log_;
    // Destroyed with this base class, after the backend's own members are gone. Destructors of the
    // backend's window type must not rely on those members unless the backend has dealt with its
    // windows earlier.
    WindowTable<WindowModel> windows_;
    // A handle, not a pointer: it can name a window that has since died, so go through FindModel.
    WindowHandle main_ = kNoWindow;
    // Keyed by lower-case name: once "Main" is registered, "MAIN" is refused and finds the first.
    WindowClasses classes_;
    MessageQueue messages_;
    MenuTable<MenuModel> menus_;
    // Declared after the windows and so destroyed before them. A TimerModel owns its `native`
    // part, which goes when the model does; where that part is null, no native timer stands behind
    // it.
    TimerTable<TimerModel> timers_;

    // Sets what `set` sets in the control the reference names and shows the change.
    template <typename Set>
    void Change(WindowHandle dialog, ControlRef control, ControlChange change, Set set);
    // The pointer does not keep the control alive, so don't hold it across a message that may
    // close the dialog.
    ControlModel* ListOf(WindowHandle dialog, ControlRef list);
    ControlModel* LineOf(WindowHandle dialog, ControlRef list, int index);
};

}  // namespace kiv
