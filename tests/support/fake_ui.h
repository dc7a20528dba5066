// A Ui for unit tests of code that only shows message boxes and cursors: it records what
// was shown and answers message boxes from a queue (OK, or the default button, when empty).
// Code that runs windows and dialogs is tested on the script backend instead
// (platform/script/script_session.h).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/ui/ui.h"

namespace kiv::testing {

// Answers each call to the Ui without a screen: UiStub returns a fixed result, and FakeUi
// overrides the message box, beep and cursor calls to keep a record. A test fills answers in the
// order the boxes will come up, runs the code, then reads messageBoxes, cursors and beeps. One
// MessageBox call takes at most one answer from the front of the queue and appends one
// ShownMessageBox, so an entry's index is its place in the order shown. Boxes and cursors go to
// separate lists, so their order relative to each other is not kept. Nothing clears the records,
// and they add up while one FakeUi is in use.
struct ShownMessageBox {
    WindowHandle owner;
    std::string text;
    std::string caption;
    MbIcon icon;
    MbButtons buttons;
    // The value the caller got back, whether it came from the queue or from the default button.
    int answer;
};

// Every call of the Ui that the recording part below does not care about: windows and
// dialogs do nothing and report failure, so code under test sees "no window".
class UiStub : public Ui {
public:
    // Default arguments come from the static type of the object in the call, not from the override
    // that runs, so FakeUi repeats the same 1 and false.
    int MessageBox(WindowHandle, const std::string&, const std::string&, MbIcon, MbButtons, int = 1,
                   bool = false) override {
        // OK comes back whatever the buttons, even for a Yes/No box; FakeUi replaces this with an
        // answer that fits the buttons.
        return IDOK;
    }
    void Beep() override {}
    void SetCursor(CursorKind) override {}
    bool RegisterClass(const WindowClass&) override { return false; }
    WindowHandle CreateWindow(const std::string&, const std::string&, std::uint32_t, int, int, int, int,
                              WindowHandle = kNoWindow) override {
        return kNoWindow;
    }
    bool DestroyWindow(WindowHandle) override { return false; }
    bool IsWindow(WindowHandle) override { return false; }
    bool ShowWindow(WindowHandle, ShowCommand) override { return false; }
    ShowState GetShowState(WindowHandle) override { return ShowState::Hidden; }
    void UpdateWindow(WindowHandle) override {}
    void InvalidateRect(WindowHandle, const Rect*, bool) override {}
    bool SetWindowSize(WindowHandle, int, int) override { return false; }
    Rect GetWindowRect(WindowHandle) override { return {}; }
    Rect GetClientRect(WindowHandle) override { return {}; }
    // The text is dropped, so GetWindowText gives an empty string even right after a call to this.
    // The dialog item setters and getters below behave the same way.
    void SetWindowText(WindowHandle, const std::string&) override {}
    std::string GetWindowText(WindowHandle) override { return {}; }
    bool EnableWindow(WindowHandle, bool) override { return false; }
    bool IsWindowEnabled(WindowHandle) override { return false; }
    int GetSystemMetrics(SystemMetric) override { return 0; }
    Colour GetSysColor(SysColour) override { return {}; }
    LResult DefWindowProc(WindowHandle, Msg, WParam, LParam) override { return 0; }
    LResult SendMessage(WindowHandle, Msg, WParam, LParam) override { return 0; }
    // The message is not queued, and no window procedure runs later because of it.
    bool PostMessage(WindowHandle, Msg, WParam, LParam) override { return false; }
    void PostQuitMessage(int) override {}
    // Returns at once, so code that enters its message loop comes straight back with exit code 0
    // instead of hanging the test.
    int RunMessageLoop() override { return 0; }
    // False on the first call ends a loop that dispatches for as long as messages are waiting.
    bool PeekAndDispatchMessage() override { return false; }
    bool SetTimer(WindowHandle, unsigned, unsigned) override { return false; }
    bool KillTimer(WindowHandle, unsigned) override { return false; }
    // The dialog procedure is never called, so no code inside it runs; the caller sees only the
    // failure value.
    int DialogBox(std::string_view, WindowHandle, DialogProc, LParam = 0) override { return kDialogFailed; }
    WindowHandle CreateDialog(std::string_view, WindowHandle, DialogProc, LParam = 0) override { return kNoWindow; }
    bool EndDialog(WindowHandle, int) override { return false; }
    const ControlTemplate* GetControlTemplate(WindowHandle, int) override { return nullptr; }
    void SetDlgItemText(WindowHandle, ControlRef, const std::string&) override {}
    std::string GetDlgItemText(WindowHandle, ControlRef, std::size_t) override { return {}; }
    void CheckDlgButton(WindowHandle, ControlRef, bool) override {}
    bool IsDlgButtonChecked(WindowHandle, ControlRef) override { return false; }
    void EnableDlgItem(WindowHandle, ControlRef, bool) override {}
    bool IsDlgItemEnabled(WindowHandle, ControlRef) override { return false; }
    void ShowDlgItem(WindowHandle, ControlRef, bool) override {}
    void SetDlgItemFocus(WindowHandle, ControlRef) override {}
    void LimitDlgItemText(WindowHandle, ControlRef, int) override {}
    void SetDlgItemFont(WindowHandle, ControlRef, FontHandle) override {}
    void SetDlgItemRedraw(WindowHandle, ControlRef, bool) override {}
    void InvalidateDlgItem(WindowHandle, ControlRef) override {}
    int ListAddString(WindowHandle, ControlRef, const std::string&) override { return LB_ERR; }
    int ListInsertString(WindowHandle, ControlRef, int, const std::string&) override { return LB_ERR; }
    int ListDeleteString(WindowHandle, ControlRef, int) override { return LB_ERR; }
    // Zero rather than LB_ERR, so a loop over the items has nothing to visit. Strings added before
    // do not change it.
    int ListGetCount(WindowHandle, ControlRef) override { return 0; }
    std::string ListGetText(WindowHandle, ControlRef, int) override { return {}; }
    int ListSetItemData(WindowHandle, ControlRef, int, std::int32_t) override { return LB_ERR; }
    // The error comes back through the same integer as the item's data, so the value alone does
    // not tell a failure from stored data equal to LB_ERR.
    std::int32_t ListGetItemData(WindowHandle, ControlRef, int) override { return LB_ERR; }
    int ListGetCurSel(WindowHandle, ControlRef) override { return LB_ERR; }
    int ListSetCurSel(WindowHandle, ControlRef, int) override { return LB_ERR; }
    void ListResetContent(WindowHandle, ControlRef) override {}
    MenuHandle LoadMenu(std::string_view) override { return kNoMenu; }
    bool SetMenu(WindowHandle, MenuHandle) override { return false; }
    MenuHandle GetMenu(WindowHandle) override { return kNoMenu; }
    void DrawMenuBar(WindowHandle) override {}
    bool CheckMenuItem(MenuHandle, int, bool) override { return false; }
    bool EnableMenuItem(MenuHandle, int, bool) override { return false; }
    bool DeleteSystemMenuItem(WindowHandle, SystemCommand) override { return false; }
    bool EnableSystemMenuItem(WindowHandle, SystemCommand, bool) override { return false; }
    // No context exists to draw on: a caller has to test the pointer before it uses it. The same
    // goes for GetDC, CreatePrinterDC and OpenDesktopProfile.
    std::unique_ptr<DeviceContext> BeginPaint(WindowHandle, Rect* = nullptr) override { return nullptr; }
    std::unique_ptr<DeviceContext> GetDC(WindowHandle) override { return nullptr; }
    PenHandle GetStockPen(StockPen) override { return {}; }
    BrushHandle GetStockBrush(StockBrush) override { return {}; }
    FontHandle GetStockFont(StockFont) override { return {}; }
    PenHandle CreatePen(PenStyle, int, Colour) override { return {}; }
    BrushHandle CreateSolidBrush(Colour) override { return {}; }
    FontHandle CreateFont(int, int, const std::string&) override { return {}; }
    bool DeletePen(PenHandle) override { return false; }
    bool DeleteBrush(BrushHandle) override { return false; }
    bool DeleteFont(FontHandle) override { return false; }
    std::unique_ptr<PrinterContext> CreatePrinterDC(const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
    bool WinHelp(WindowHandle, const std::string&, HelpCommand) override { return false; }
    std::unique_ptr<Profile> OpenDesktopProfile() override { return nullptr; }
    // Hands the exit code back and leaves the process running, so statements after the call are
    // still carried out in a test.
    int EndProgram(int exitCode) override { return exitCode; }
};

// The lists are public because the test reads and fills them directly. Calls not overridden here
// keep the stub's results.
class FakeUi : public UiStub {
public:
    int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                   MbButtons buttons, int defaultButton = 1, bool /*systemModal*/ = false) override {
        // Worked out first, and kept only when the queue is empty. A queued answer is not checked
        // against the buttons, so IDCANCEL queued for a Yes/No box is returned as it is.
        int answer = DefaultAnswer(buttons, defaultButton);
        if (!answers.empty()) {
            // The answer is copied before the pop, since pop_front returns nothing and destroys
            // the element.
            answer = answers.front();
            answers.pop_front();
        }
        // The values fill ShownMessageBox by position, so their order must follow its fields. The
        // default button and the modal flag are not recorded.
        messageBoxes.push_back({owner, text, caption, icon, buttons, answer});
        return answer;
    }
    void Beep() override { ++beeps; }
    // Repeats are kept: setting the same cursor twice gives two entries.
    void SetCursor(CursorKind cursor) override { cursors.push_back(cursor); }

    // Whatever is left here after the run shows that fewer boxes came up than the test had
    // prepared for.
    std::deque<int> answers;
    std::vector<ShownMessageBox> messageBoxes;
    std::vector<CursorKind> cursors;
    int beeps = 0;

private:
    // Buttons count from 1, and any number other than 2 selects the first. For YesNo, 2 gives
    // IDNO, while 1 or 3 gives IDYES; an Ok box ignores the number.
    static int DefaultAnswer(MbButtons buttons, int defaultButton) {
        switch (buttons) {
        case MbButtons::Ok: return IDOK;
        case MbButtons::OkCancel: return defaultButton == 2 ? IDCANCEL : IDOK;
        case MbButtons::YesNo: return defaultButton == 2 ? IDNO : IDYES;
        case MbButtons::RetryCancel: return defaultButton == 2 ? IDCANCEL : IDRETRY;
        }
        // Reached only for a value outside the four cases. With no default label in the switch, a
        // compiler can warn when MbButtons gains an enumerator that has no case.
        return IDOK;
    }
};

}  // namespace kiv::testing
