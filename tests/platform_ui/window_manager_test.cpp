// The window manager on a driver of its own: what a third backend must write (the calls of
// UiDriver, none of them more than a line or two here) and what it then gets from the
// manager alone — dialogs run with their owner disabled and their first focus, message
// boxes that give the focus back, the dialog manager's keys, list boxes and menus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "../support/test_resources.h"
#include "platform/profile.h"
#include "platform/ui/dialog_keys.h"
#include "platform/ui/window_manager.h"

namespace kiv::testing {
namespace {

// A backend with nothing native: its windows are the model, and its user is a queue of
// acts taken whenever a loop or a box waits.
class TestDriver : public WindowManager {
public:
    TestDriver() : WindowManager(TestResources(), nullptr) {}

    std::deque<std::function<void()>> user;
    std::vector<std::string> events;

    struct Window : WindowModel {
        std::vector<ControlModel> controls;
        int focus = -1;
    };
    Window& At(WindowHandle handle) { return static_cast<Window&>(*FindModel(handle)); }

    using WindowManager::KeysOf;
    void FocusControlIn(WindowHandle dialog, int index) override { At(dialog).focus = index; }

private:
    void TakeAct() {
        ASSERT_FALSE(user.empty()) << "the program waits for a user who has nothing more to do";
        auto act = std::move(user.front());
        user.pop_front();
        act();
    }

    // ---- UiDriver
    std::unique_ptr<WindowModel> NewWindow() override { return std::make_unique<Window>(); }
    Rect ClientOf(const WindowModel& window) const override {
        return {0, 0, window.outer.Width(), window.outer.Height()};
    }
    void MainWindowMade(WindowModel&) override {}
    void WindowHiding(WindowModel&) override {}
    void WindowGone(WindowModel&) override {}
    void ShowStateChanged(WindowModel&, ShowCommand) override {}
    void InvalidateClient(WindowModel&) override {}
    int SystemMetricOf(SystemMetric) override { return 0; }
    void TimerStarted(TimerModel&) override {}
    void DialogMade(WindowModel& dialog) override {
        for (std::size_t i = 0; i < dialog.tmpl->controls.size(); ++i)
            At(dialog.handle).controls.push_back(ModelOfTemplate(dialog.tmpl->controls[i], static_cast<int>(i), 3));
    }
    void ShowDialog(WindowModel& dialog) override { events.push_back("shown " + dialog.title); }
    void RunModalLoop(WindowModel& dialog) override {
        while (FindModel(dialog.handle) && !dialog.ended) {
            if (!DispatchQueued()) TakeAct();
        }
    }
    int AskUser(const BoxRequest& box) override {
        events.push_back("box " + box.text);
        TakeAct();
        return IDOK;
    }
    void OwnerLosesFocus(WindowHandle) override { events.push_back("owner loses the focus"); }
    void OwnerRegainsFocus(WindowHandle, bool taken) override {
        if (taken) events.push_back("owner has the focus again");
    }
    int FocusIndexIn(WindowHandle dialog) override { return At(dialog).focus; }
    ControlModel* ControlOf(WindowHandle dialog, ControlRef control) override {
        WindowModel* window = FindModel(dialog);
        return window && window->dialog ? ResolveControl(At(dialog).controls, control) : nullptr;
    }
    void ShowControlChange(WindowHandle, ControlModel&, ControlChange, int) override {}
    void SetControlFont(WindowHandle, ControlModel&, FontHandle) override {}
    void PaintNow(WindowModel&) override {}
    void Invalidate(WindowModel&, const Rect&, bool) override {}
    std::unique_ptr<DeviceContext> PaintContext(WindowHandle, Rect*) override { return nullptr; }
    std::unique_ptr<DeviceContext> MeasuringContext(WindowHandle) override { return nullptr; }
    int RunMainLoop() override {
        while (!Messages().QuitRequested())
            if (!DispatchQueued()) TakeAct();
        return Messages().TakeQuit();
    }
    bool PumpOnce() override { return DispatchQueued(); }
    PenHandle NewPen(PenStyle, int, Colour) override { return {}; }
    BrushHandle NewBrush(Colour) override { return {}; }
    FontHandle NewFont(int, int, const std::string&) override { return {}; }
    bool ReleasePen(PenHandle) override { return false; }
    bool ReleaseBrush(BrushHandle) override { return false; }
    bool ReleaseFont(FontHandle) override { return false; }
    void SoundBeep() override { events.push_back("beep"); }
    void ShowCursorKind(CursorKind) override {}
    std::unique_ptr<PrinterContext> OpenPrinter(const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
    bool ShowHelp(WindowHandle, const std::string&, HelpCommand) override { return false; }
    std::unique_ptr<Profile> DesktopProfile() override { return nullptr; }
    int ProgramEnds(int exitCode) override { return exitCode; }
    DateAnswer RequestSystemDate(SystemDate&, int, int, int, const WhileWaiting&) override { return {}; }
};

std::string MessageName(Msg message) {
    switch (message) {
    case WM_INITDIALOG: return "init";
    case WM_COMMAND: return "command";
    case WM_DESTROY: return "destroy";
    default: return "other";
    }
}

// A modal dialog over a disabled owner: made, told WM_INITDIALOG, its first tab stop given
// the focus, shown, run until ended, destroyed, and its owner enabled again.
TEST(WindowManagerOnATestDriver, RunsAModalDialogFromInitToDestroy) {
    TestDriver ui;
    WindowHandle owner = ui.CreateDialog("DLG_SHARED", kNoWindow,
                                         [](WindowHandle, Msg, WParam, LParam) { return false; });
    ASSERT_NE(owner, kNoWindow);
    std::vector<std::string> seen;
    bool ownerDisabledInside = false;
    int result = ui.DialogBox("DLG_TEST", owner, [&](WindowHandle d, Msg m, WParam, LParam) {
        seen.push_back(MessageName(m));
        if (m == WM_INITDIALOG) {
            ownerDisabledInside = !ui.IsWindowEnabled(owner);
            ui.user.push_back([&ui, d] { ui.EndDialog(d, 7); });
        }
        return m == WM_INITDIALOG;
    });
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(ui.IsWindowEnabled(owner));
    EXPECT_THAT(seen, ::testing::ElementsAre("init", "destroy"));
    EXPECT_THAT(ui.events, ::testing::ElementsAre("shown Event", "shown Test", "owner loses the focus",
                                                  "owner has the focus again"));
    EXPECT_EQ(ui.DialogBox("DLG_NONE", owner, nullptr), kDialogFailed);
}

TEST(WindowManagerOnATestDriver, GivesTheFirstTabStopTheFocusOnlyWhenInitAsksForIt) {
    for (bool asks : {true, false}) {
        TestDriver ui;
        int focus = -2;
        ui.DialogBox("DLG_TEST", kNoWindow, [&](WindowHandle d, Msg m, WParam, LParam) {
            if (m != WM_INITDIALOG) return false;
            ui.user.push_front([&ui, d, &focus] {
                focus = ui.At(d).focus;
                ui.EndDialog(d, 1);
            });
            return asks;
        });
        EXPECT_EQ(focus, asks ? 1 : -1) << "init returned " << asks;  // 101, the edit field
    }
}

// Enter, Escape and the arrows over the model, as any backend reports them.
TEST(WindowManagerOnATestDriver, TheDialogKeysActOnTheModel) {
    TestDriver ui;
    std::vector<std::string> commands;
    WindowHandle d = ui.CreateDialog("DLG_TEST", kNoWindow, [&](WindowHandle, Msg m, WParam w, LParam l) {
        if (m == WM_COMMAND) commands.push_back(std::to_string(w) + "@" + std::to_string(CommandControlIndex(l)));
        return m == WM_INITDIALOG;
    });
    auto keys = ui.KeysOf(d);
    PressEnter(keys);                                   // the default button, OK
    PressEscape(keys);                                  // Cancel
    ui.FocusControlIn(d, 2);                            // "First"
    EXPECT_TRUE(MoveInGroup(keys, 1));                  // to "Second", which is clicked
    PressAccessKey(keys, AccessKeyControl(keys, 'C'));  // "&Check": the focus, then the click
    ui.EnableDlgItem(d, 1, false);
    ui.FocusControlIn(d, 1);
    PressEnter(keys);  // the disabled default button only beeps
    EXPECT_THAT(commands, ::testing::ElementsAre("1@6", "2@7", "202@3", "203@4"));
    EXPECT_EQ(ui.events.back(), "beep");
    EXPECT_EQ(keys.Focus(), 1);
}

// A list box keeps its lines in the model: capacity, sorting and the selection's line.
TEST(WindowManagerOnATestDriver, ListBoxesAndMarksAreTheModels) {
    TestDriver ui;
    WindowHandle d = ui.CreateDialog("DLG_TEST", kNoWindow,
                                     [](WindowHandle, Msg m, WParam, LParam) { return m == WM_INITDIALOG; });
    EXPECT_EQ(ui.ListAddString(d, 302, "b"), 0);
    EXPECT_EQ(ui.ListSetCurSel(d, 302, 0), 0);
    EXPECT_EQ(ui.ListInsertString(d, 302, 0, "a"), 0);
    EXPECT_EQ(ui.ListGetCurSel(d, 302), 1);  // still on "b"
    EXPECT_EQ(ui.ListAddString(d, 302, "c"), 2);
    EXPECT_EQ(ui.ListAddString(d, 302, "d"), LB_ERRSPACE);  // the driver's capacity is 3
    EXPECT_EQ(ui.ListDeleteString(d, 302, 1), 2);
    EXPECT_EQ(ui.ListGetCurSel(d, 302), LB_ERR);
    ui.CheckDlgButton(d, 1, true);  // a push button holds no mark
    ui.CheckDlgButton(d, 203, true);
    EXPECT_FALSE(ui.IsDlgButtonChecked(d, 1));
    EXPECT_TRUE(ui.IsDlgButtonChecked(d, 203));
    EXPECT_EQ(ui.GetControlTemplate(d, 7)->id, 2);
    EXPECT_EQ(ui.GetControlTemplate(d, 8), nullptr);
}

// A message box over a dialog disables it, takes the focus and gives it back.
TEST(WindowManagerOnATestDriver, AMessageBoxTakesTheOwnersFocusAndGivesItBack) {
    TestDriver ui;
    WindowHandle d = ui.CreateDialog("DLG_TEST", kNoWindow,
                                     [](WindowHandle, Msg m, WParam, LParam) { return m == WM_INITDIALOG; });
    bool disabled = false;
    ui.user.push_back([&] { disabled = !ui.IsWindowEnabled(d); });
    EXPECT_EQ(ui.MessageBox(d, "Text", "Box", MbIcon::None, MbButtons::Ok), IDOK);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(ui.IsWindowEnabled(d));
    EXPECT_THAT(ui.events,
                ::testing::ElementsAre("shown Test", "owner loses the focus", "box Text", "owner has the focus again"));
}

}  // namespace
}  // namespace kiv::testing
