// What Kiv's dialogs rely on the layer for, on the script backend: the contracts of
// dialog_semantics.h, and those the desktop backend does not keep the same way (it paints a
// window once more when it is first shown, its arrow keys do not move a list box's
// selection line by line or click the radio button they move to, and it draws an
// owner-drawn press in a sequence of its own).
#include "dialog_semantics.h"

namespace kiv::testing {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(ScriptBackend, DialogSemantics, ::testing::Types<Scripted>);

class ScriptDialogSemantics : public Scripted {};

TEST_F(ScriptDialogSemantics, TimerFiresInsideTheModalLoop) {
    std::vector<std::string> mainLog;
    std::vector<std::string> log;
    int code = Run("dialog DLG_TEST\nwait 1m\nclick 1\n", [&](Ui& ui) {
        WindowClass mainClass;
        mainClass.name = "main";
        mainClass.proc = [&](WindowHandle w, Msg m, WParam wp, LParam lp) -> LResult {
            if (m == WM_TIMER) {
                LocalTime now = Clock().Now();
                mainLog.push_back("timer " + std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" +
                                  std::to_string(now.second));
                ui.InvalidateRect(w, nullptr, false);
            } else if (m == WM_PAINT) {
                mainLog.push_back("paint");
                auto dc = ui.BeginPaint(w);
            }
            return ui.DefWindowProc(w, m, wp, lp);
        };
        ui.RegisterClass(mainClass);
        WindowHandle main = ui.CreateWindow("main", "Main", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200);
        ui.ShowWindow(main, ShowCommand::Show);
        ui.UpdateWindow(main);
        mainLog.clear();
        EXPECT_TRUE(ui.SetTimer(main, 1, 15000));
        return ui.DialogBox("DLG_TEST", main, LoggingProc(log, nullptr, &ui));
    });
    EXPECT_EQ(code, 1);
    EXPECT_THAT(mainLog, ::testing::ElementsAre("timer 8:0:15", "paint", "timer 8:0:30", "paint", "timer 8:0:45", "paint",
                                     "timer 8:1:0", "paint"));
}

TEST_F(ScriptDialogSemantics, ListBoxNotifiesOnlyTheUsersChanges) {
    std::vector<std::string> log;
    int code = Run("dialog DLG_TEST\nselect 302 2\nkey down\nkey up\nkey up\nkey up\nselect 302 0\nclick 2\n",
                   [&](Ui& ui) {
                       auto proc = LoggingProc(log, [&](WindowHandle d, Msg m, WParam w, LParam lp) {
                           if (m == WM_INITDIALOG) {
                               for (const char* line : {"zero", "one", "two"}) ui.ListAddString(d, 302, line);
                               ui.ListSetCurSel(d, 302, 1);
                               ui.ListDeleteString(d, 302, 0);
                               ui.ListInsertString(d, 302, 0, "zero");
                               return false;
                           }
                           if (m == WM_COMMAND && w == 302 && CommandNotifyCode(lp) == LBN_SELCHANGE) {
                               log.push_back("selected " + ui.ListGetText(d, 302, ui.ListGetCurSel(d, 302)));
                               return true;
                           }
                           return false;
                       }, &ui);
                       return ui.DialogBox("DLG_TEST", kNoWindow, proc);
                   });
    EXPECT_EQ(code, 2);
    // Down at the last line and up at the first change nothing and say nothing; a click on
    // a line notifies even when it was selected already.
    EXPECT_THAT(log, ::testing::ElementsAre("selected two", "selected one", "selected zero", "selected zero", "command 2@7 0"));
}

TEST_F(ScriptDialogSemantics, ButtonsAreNeverAutomatic) {
    std::vector<std::string> log;
    Run("dialog DLG_TEST\nclick 203\nexpect 203 unchecked\nclick 201\nexpect 201 checked\n"
        "key down\nexpect 202 checked\nexpect 201 unchecked\nclick 1\n",
        [&](Ui& ui) {
            auto proc = LoggingProc(log, [&](WindowHandle d, Msg m, WParam w, LParam) {
                // Only the radio buttons are marked, and only by the procedure.
                if (m == WM_COMMAND && (w == 201 || w == 202)) {
                    ui.CheckDlgButton(d, 201, w == 201);
                    ui.CheckDlgButton(d, 202, w == 202);
                }
                return false;
            }, &ui);
            return ui.DialogBox("DLG_TEST", kNoWindow, proc);
        });
    EXPECT_THAT(log, ::testing::ElementsAre("command 203@4 0", "command 201@2 0", "command 202@3 0", "command 1@6 0"));
    EXPECT_EQ(LastLine(), "exit 1");
}

TEST_F(ScriptDialogSemantics, OwnerDrawnPressFollowsTheOldSequence) {
    std::vector<std::string> log;
    Run("dialog DLG_CELLS\npress 1\npress 2\npress 2\nclick 2\n", [&](Ui& ui) {
        return ui.DialogBox("DLG_CELLS", kNoWindow, [&](WindowHandle d, Msg m, WParam w, LParam lp) {
            if (m == WM_DRAWITEM) {
                const DrawItem& item = DrawItemOf(lp);
                // 24 x 23 dialog units by the system font's 7 x 16.
                EXPECT_EQ(item.rect, (Rect{0, 0, 42, 46}));
                log.push_back("draw " + std::to_string(item.controlIndex) + " action " + std::to_string(item.action) +
                              " state " + std::to_string(item.state));
                item.dc->TextOut(6, 5, std::to_string(item.controlId));
                return true;
            }
            if (m == WM_COMMAND) {
                log.push_back(CommandEntry(w, lp));
                if (ui.GetControlTemplate(d, CommandControlIndex(lp))->kind == ControlKind::DefPushButton)
                    ui.EndDialog(d, 1);
            }
            return m == WM_INITDIALOG || m == WM_COMMAND;
        });
    });
    EXPECT_THAT(log, ::testing::ElementsAre(
                         // shown: every cell drawn whole; the focus is on "Quit"
                         "draw 0 action 1 state 0", "draw 1 action 1 state 0", "draw 2 action 1 state 0",
                         // press 1: focus, pressed, released, clicked
                         "draw 1 action 4 state 4", "draw 1 action 2 state 5", "draw 1 action 2 state 4",
                         "command 1@1 0",
                         // press 2: cell 1 loses the focus first
                         "draw 1 action 4 state 0", "draw 2 action 4 state 4", "draw 2 action 2 state 5",
                         "draw 2 action 2 state 4", "command 2@2 0",
                         // press 2 again: it has the focus already
                         "draw 2 action 2 state 5", "draw 2 action 2 state 4", "command 2@2 0",
                         // click 2: "Quit"; cell 2 loses the focus
                         "draw 2 action 4 state 0", "command 2@3 0"));
}

// A message box or modal dialog opened from an owner-drawn cell takes the focus: the cell
// hears that it lost it and, when the box or dialog is gone, that it has it again.
TEST_F(ScriptDialogSemantics, AModalBoxOrDialogTakesTheFocusFromTheOwnersCellAndGivesItBack) {
    std::vector<std::string> log;
    Run("dialog DLG_CELLS\npress 1\nmessage \"Box\" \"Text\"\nanswer ok\ndialog DLG_TEST\nclick 2\n"
        "dialog DLG_CELLS\nclick 2\n",
        [&](Ui& ui) {
            return ui.DialogBox("DLG_CELLS", kNoWindow, [&](WindowHandle d, Msg m, WParam w, LParam lp) {
                if (m == WM_DRAWITEM) {
                    const DrawItem& item = DrawItemOf(lp);
                    if (item.action == ODA_FOCUS)
                        log.push_back("focus " + std::to_string(item.controlIndex) + " state " +
                                      std::to_string(item.state));
                    return true;
                }
                if (m != WM_COMMAND) return m == WM_INITDIALOG;
                if (ui.GetControlTemplate(d, CommandControlIndex(lp))->kind == ControlKind::DefPushButton) {
                    ui.EndDialog(d, 1);
                } else if (w == 1) {
                    ui.MessageBox(d, "Text", "Box", MbIcon::None, MbButtons::Ok);
                    log.push_back("box answered");
                    ui.DialogBox("DLG_TEST", d, [&](WindowHandle t, Msg tm, WParam tw, LParam) {
                        if (tm == WM_COMMAND && tw == 2) ui.EndDialog(t, 0);
                        return tm == WM_INITDIALOG || tm == WM_COMMAND;
                    });
                    log.push_back("dialog ended");
                }
                return true;
            });
        });
    EXPECT_THAT(log, ::testing::ElementsAre("focus 1 state 4", "focus 1 state 0", "focus 1 state 4", "box answered",
                                            "focus 1 state 0", "focus 1 state 4", "dialog ended", "focus 1 state 0"));
}

}  // namespace
}  // namespace kiv::testing
