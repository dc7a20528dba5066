// What Kiv's dialogs rely on the layer for, pinned down by script as tests that both
// backends' test programs run on a fixture of their own (with Run(script, program),
// Lines(), LastLine(), Transcript() and Clock()).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scripted.h"

namespace kiv::testing {

// Runs small Windows-style dialog programs against a scripted user and checks what they were told
// and what they showed. Each test hands Run a script and a program; the program opens dialogs or
// message boxes through Ui, and the script's lines then click, type, wait or check what is on
// screen. Window procedures, often wrapped by LoggingProc, write the messages they get into a
// local log, which is compared after Run returns together with the exit code or the transcript.
// Fixture is the base class, so one set of tests serves whichever fixture it is instantiated with.
// The registration at the end of the header ties the tests together.
template <typename Fixture>
class DialogSemantics : public Fixture {};
TYPED_TEST_SUITE_P(DialogSemantics);

// The script opens DLG_SHARED only once although the outer procedure asks for it three times: the
// two calls on the taken slot open nothing. DLG_SHARED comes before DLG_TEST because the calls are
// made in WM_INITDIALOG, before the outer dialog is shown.
TYPED_TEST_P(DialogSemantics, RunnerHoldsItsSlotAndReturnsAtOnceWhenTaken) {
    DialogGuards guards;
    // None of the expected results is -1, so a call that was never reached cannot pass for one
    // that returned.
    int sameSlot = -1, sameSlotGiven = -1, otherSlot = -1;
    bool takenInside = false;
    std::vector<std::string> log;
    // The this-> is required here: Run belongs to a base class that depends on the template
    // parameter, and the compiler does not look for unqualified names there.
    int code = this->Run("dialog DLG_SHARED\nclick 221\ndialog DLG_TEST\nclick 1\n", [&](Ui& ui) {
        DialogProc inner = LoggingProc(log, [&](WindowHandle d, Msg m, WParam w, LParam) {
            // The inner LoggingProc gets no Ui, so this handler ends the dialog itself. The 4 it
            // passes comes back as otherSlot.
            if (m == WM_COMMAND && w == 221) return ui.EndDialog(d, 4);
            return false;
        });
        DialogProc outer = LoggingProc(
            log,
            [&](WindowHandle, Msg m, WParam, LParam) {
                if (m != WM_INITDIALOG) return false;
                // Read while the outer dialog is still opening, which shows that the slot is taken
                // before the procedure gets its first message.
                takenInside = guards.IsTaken(GuardSlot::FirstLevel);
                sameSlot = RunGuardedDialog(ui, guards, GuardSlot::FirstLevel, "DLG_SHARED", kNoWindow, inner);
                // The last argument is the value to return when the slot is taken. The call before
                // leaves it out and gets 0; this one gets its own 7.
                sameSlotGiven = RunGuardedDialog(ui, guards, GuardSlot::FirstLevel, "DLG_SHARED", kNoWindow, inner, 7);
                // A different slot is free, so this call really opens a dialog inside the outer
                // one and returns only after the script's "click 221".
                otherSlot = RunGuardedDialog(ui, guards, GuardSlot::SecondLevel, "DLG_SHARED", kNoWindow, inner);
                return true;
            },
            &ui);
        return RunGuardedDialog(ui, guards, GuardSlot::FirstLevel, "DLG_TEST", kNoWindow, outer);
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(takenInside);
    EXPECT_EQ(sameSlot, 0);
    EXPECT_EQ(sameSlotGiven, 7);
    EXPECT_EQ(otherSlot, 4);
    // Both slots must be free again once the dialogs have ended, or later calls on them would
    // return at once without opening anything.
    EXPECT_FALSE(guards.IsTaken(GuardSlot::FirstLevel));
    EXPECT_FALSE(guards.IsTaken(GuardSlot::SecondLevel));
}

// The script is empty because no dialog ever appears. The program returns its own 0 to Run, so the
// runner's answer is carried out separately in result, which starts at -5 to make a real 0
// recognisable.
TYPED_TEST_P(DialogSemantics, RunnerOfAMissingTemplateGivesZeroAndFreesTheSlot) {
    DialogGuards guards;
    int result = -5;
    EXPECT_EQ(this->Run("",
                        [&](Ui& ui) {
                            result = RunGuardedDialog(ui, guards, GuardSlot::Priority, "DLG_NONE", kNoWindow, nullptr);
                            return 0;
                        }),
              0);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(guards.IsTaken(GuardSlot::Priority));
}

// With room for two lines, "b" and "a" get the indexes 0 and 1 in the order they were added, not
// sorted, and "c" is turned away with LB_ERRSPACE. The script then confirms that two lines are
// left and that the first is still "b".
TYPED_TEST_P(DialogSemantics, ListBoxKeepsOrderItemDataAndReportsNoRoom) {
    std::vector<int> results;
    std::int32_t data = 0;
    this->Run("listbox capacity 2\ndialog DLG_TEST\nexpect 302 lines 2\nexpect 302 line 0 \"b\"\nclick 1\n", [&](Ui& ui) {
        std::vector<std::string> log;
        auto proc = LoggingProc(
            log,
            [&](WindowHandle d, Msg m, WParam, LParam) {
                if (m != WM_INITDIALOG) return false;
                results.push_back(ui.ListAddString(d, 302, "b"));
                results.push_back(ui.ListAddString(d, 302, "a"));
                results.push_back(ui.ListAddString(d, 302, "c"));
                // Item data belongs to a line's index: 1 is "a". The 0 pushed here reports
                // success; the stored number itself is read back by the next call.
                results.push_back(ui.ListSetItemData(d, 302, 1, 4711));
                data = ui.ListGetItemData(d, 302, 1);
                // Adding lines selects none of them, so with no selection made the answer is
                // LB_ERR and not index 0.
                results.push_back(ui.ListGetCurSel(d, 302));
                return true;
            },
            &ui);
        return ui.DialogBox("DLG_TEST", kNoWindow, proc);
    });
    EXPECT_THAT(results, ::testing::ElementsAre(0, 1, LB_ERRSPACE, 0, LB_ERR));
    EXPECT_EQ(data, 4711);
    EXPECT_EQ(this->LastLine(), "exit 1");
}

// The log entries read "command id@index" and then a further figure, so "1@6" is the control with
// id 1 at index 6. Given a Ui, LoggingProc also ends the dialog on such a button, which is why
// these scripts need no closing line.
TYPED_TEST_P(DialogSemantics, EnterPressesTheDefaultButtonAndEscapeSendsTwo) {
    struct Case {
        const char* script;
        const char* expected;
    };
    // Enter presses the default button while the focus is where the dialog first put it, but the
    // button with the focus once that is "Cancel". The five Tabs depend on the tab order of
    // DLG_TEST, so a control added there can change their number.
    const Case cases[] = {
        {"key enter\n", "command 1@6 0"},
        {"key tab\nkey tab\nkey tab\nkey tab\nkey tab\nkey enter\n", "command 2@7 0"},  // focus on "Cancel"
        {"key escape\n", "command 2@7 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> log;
        // Every case opens a fresh dialog with a fresh log, so the focus left by one case does not
        // reach the next.
        this->Run(std::string("dialog DLG_TEST\n") + c.script,
                  [&](Ui& ui) { return ui.DialogBox("DLG_TEST", kNoWindow, LoggingProc(log, nullptr, &ui)); });
        EXPECT_THAT(log, ::testing::ElementsAre(c.expected));
    }
}

// Enter must neither send command 1 nor fall through to another button. Since the dialog therefore
// stays open, the script needs the Escape to close it, and that is the one command in the log.
TYPED_TEST_P(DialogSemantics, EnterOnADisabledDefaultButtonBeeps) {
    std::vector<std::string> log;
    this->Run("dialog DLG_TEST\nkey enter\nkey escape\n", [&](Ui& ui) {
        auto proc = LoggingProc(
            log,
            [&](WindowHandle d, Msg m, WParam, LParam) {
                if (m == WM_INITDIALOG) ui.EnableDlgItem(d, 1, false);
                return false;
            },
            &ui);
        return ui.DialogBox("DLG_TEST", kNoWindow, proc);
    });
    EXPECT_THAT(log, ::testing::ElementsAre("command 2@7 0"));
    // The line breaks around the word make it match a whole transcript line and not part of some
    // other text.
    EXPECT_THAT(this->Transcript(), ::testing::HasSubstr("\nbeep\n"));
}

// Escape in a dialog whose cell 2 shares the id 2 with "Quit" comes from "Quit".
TYPED_TEST_P(DialogSemantics, EscapeComesFromThePushButtonWithIdTwo) {
    std::vector<std::string> log;
    this->Run("dialog DLG_CELLS\nkey escape\n",
              [&](Ui& ui) { return ui.DialogBox("DLG_CELLS", kNoWindow, LoggingProc(log, nullptr, &ui)); });
    // The id could not tell the two apart, since both would log 2. The index does: 3 is "Quit",
    // while a command from the cell would read "2@2".
    EXPECT_THAT(log, ::testing::ElementsAre("command 2@3 0"));
}

// One click sets off both kinds of message. The sent one runs inside the handler and logs "sent"
// first; the posted 1024 runs only after the handler for 201 has returned, but still before the
// script's next line, or "expect 201 checked" would fail.
TYPED_TEST_P(DialogSemantics, PostedMessagesWaitForTheCurrentHandlerAndSentOnesDoNot) {
    std::vector<std::string> log;
    this->Run("dialog DLG_TEST\nclick 201\nexpect 201 checked\nclick 1\n", [&](Ui& ui) {
        auto proc = LoggingProc(
            log,
            [&](WindowHandle d, Msg m, WParam w, LParam) {
                if (m == WM_COMMAND && w == 201) {
                    ui.PostMessage(d, WM_COMMAND, 1024, 0);
                    ui.SendMessage(d, WM_USER + 1, 0, 0);
                    // Only the branch for 1024 checks the button, so finding it unchecked here
                    // proves that the posted message has not been handled yet.
                    log.push_back(ui.IsDlgButtonChecked(d, 201) ? "checked in handler" : "unchecked in handler");
                } else if (m == WM_USER + 1) {
                    log.push_back("sent");
                    return true;
                } else if (m == WM_COMMAND && w == 1024) {
                    ui.CheckDlgButton(d, 201, true);
                }
                return false;
            },
            &ui);
        return ui.DialogBox("DLG_TEST", kNoWindow, proc);
    });
    // "command 201@2 0" comes after the handler's own two entries because LoggingProc calls the
    // handler first and logs afterwards. The posted command was given an LParam of 0, not a
    // control's, and so shows index -1.
    EXPECT_THAT(log, ::testing::ElementsAre("sent", "unchecked in handler", "command 201@2 0", "command 1024@-1 0",
                                            "command 1@6 0"));
}

// In a control's text a doubled ampersand stands for one visible ampersand. The program sets "Tom
// && Jerry", while script and transcript deal in what is displayed, "Tom & Jerry".
TYPED_TEST_P(DialogSemantics, AmpersandsShowAsTheUserSeesThem) {
    this->Run("dialog DLG_SHARED\nexpect 210@2 \"Delete & Save\"\nclick 221\n", [&](Ui& ui) {
        return ui.DialogBox("DLG_SHARED", kNoWindow, [&](WindowHandle d, Msg m, WParam w, LParam) {
            if (m == WM_INITDIALOG) ui.SetDlgItemText(d, 204, "Tom && Jerry");
            if (m == WM_COMMAND && w == 221) ui.EndDialog(d, 0);
            return m == WM_INITDIALOG || m == WM_COMMAND;
        });
    });
    EXPECT_THAT(this->Transcript(), ::testing::HasSubstr("  204 ctext \"Tom & Jerry\"\n"));
    EXPECT_THAT(this->Transcript(), ::testing::HasSubstr("  210@2 button \"Delete & Save\"\n"));
    EXPECT_EQ(this->LastLine(), "exit 0");
}

// The limit set at opening binds the user only: of eight typed letters five stay, yet the program
// can later put in a text of 16 characters and read it back whole.
TYPED_TEST_P(DialogSemantics, EditFieldTakesItsLimitAndReadsAtMostTheAskedLength) {
    std::string whole, three, setByProgram;
    this->Run("dialog DLG_TEST\ntype 101 \"abcdefgh\"\nexpect 101 \"abcde\"\nclick 1\n", [&](Ui& ui) {
        std::vector<std::string> log;
        auto proc = LoggingProc(
            log,
            [&](WindowHandle d, Msg m, WParam w, LParam) {
                if (m == WM_INITDIALOG) ui.LimitDlgItemText(d, 101, 5);
                // The field is read while the closing click is being handled, when the dialog
                // still exists. Returning false afterwards lets LoggingProc go on to end it.
                if (m == WM_COMMAND && w == 1) {
                    whole = ui.GetDlgItemText(d, 101, 30);
                    // The length counts characters of text alone: 3 gives "abc", with no place
                    // taken off for a terminating zero as in the Windows call of that name.
                    three = ui.GetDlgItemText(d, 101, 3);
                    ui.SetDlgItemText(d, 101, "longer than five");
                    setByProgram = ui.GetDlgItemText(d, 101, 30);
                }
                return false;
            },
            &ui);
        return ui.DialogBox("DLG_TEST", kNoWindow, proc);
    });
    EXPECT_EQ(whole, "abcde");
    EXPECT_EQ(three, "abc");
    EXPECT_EQ(setByProgram, "longer than five");
}

// The script is written in Unicode, but the program gets one byte per character. The Chinese
// character has no place in Windows-1252 and vanishes without a substitute, while the space typed
// before it stays.
TYPED_TEST_P(DialogSemantics, TypedTextIsWindows1252AndDropsWhatItCannotHold) {
    std::string typed;
    this->Run("dialog DLG_TEST\ntype 101 \"Caf\u00e9 \u20ac5 \u4e2d\"\nexpect 101 \"Caf\u00e9 \u20ac5 \"\nclick 1\n",
              [&](Ui& ui) {
                  std::vector<std::string> log;
                  auto proc = LoggingProc(
                      log,
                      [&](WindowHandle d, Msg m, WParam w, LParam) {
                          if (m == WM_COMMAND && w == 1) typed = ui.GetDlgItemText(d, 101, 30);
                          return false;
                      },
                      &ui);
                  return ui.DialogBox("DLG_TEST", kNoWindow, proc);
              });
    // The literal is split after \x80 because a hexadecimal escape takes in all hex digits that
    // follow, and the 5 would otherwise become part of it.
    EXPECT_EQ(typed,
              "Caf\xe9 \x80"
              "5 ");
}

// A bare 210 in the script means the button, although the group "Notice" has the same id; the
// group has to be asked for as 210@1. The figure after @ in a script is not to be equated with the
// one in the log: the text "Delete & Save" is also found at 210@2, while the click logs 210@3.
TYPED_TEST_P(DialogSemantics, SharedIdsAreToldApartByTheControlsIndex) {
    std::vector<std::string> log;
    this->Run("dialog DLG_SHARED\nexpect 210 \"Delete & Save\"\nexpect 210@1 \"Notice\"\nclick 210\n", [&](Ui& ui) {
        return ui.DialogBox("DLG_SHARED", kNoWindow, [&](WindowHandle d, Msg m, WParam w, LParam lp) {
            if (m == WM_COMMAND) {
                log.push_back(CommandEntry(w, lp));
                ui.EndDialog(d, 1);
            }
            return m == WM_INITDIALOG || m == WM_COMMAND;
        });
    });
    EXPECT_THAT(log, ::testing::ElementsAre("command 210@3 0"));
    EXPECT_THAT(this->Transcript(),
                ::testing::HasSubstr("dialog DLG_SHARED \"Event\" system-modal\n  210@1 group \"Notice\"\n"));
}

// A click the user could not make stops the script instead of being passed over. The word in the
// loop serves twice: it chooses how the button is put out of reach, and it ends the message
// expected in the transcript.
TYPED_TEST_P(DialogSemantics, DisabledAndHiddenButtonsCannotBeClicked) {
    for (const char* what : {"disabled", "hidden"}) {
        SCOPED_TRACE(what);
        int code = this->Run("dialog DLG_TEST\nclick 2\n", [&](Ui& ui) {
            std::vector<std::string> log;
            auto proc = LoggingProc(
                log,
                [&](WindowHandle d, Msg m, WParam, LParam) {
                    if (m != WM_INITDIALOG) return false;
                    if (std::string(what) == "disabled") ui.EnableDlgItem(d, 2, false);
                    else ui.ShowDlgItem(d, 2, false);
                    return true;
                },
                &ui);
            return ui.DialogBox("DLG_TEST", kNoWindow, proc);
        });
        // 70 is the code of a stopped script. It cannot be mistaken for a dialog result here,
        // since the buttons would have given 1 or 2.
        EXPECT_EQ(code, 70);
        EXPECT_EQ(this->LastLine(), std::string("stopped at line 2 (click 2): 2 \"Cancel\" is ") + what);
    }
}

// DLG_CELLS is used because its owner-drawn cells would ask to be drawn as soon as it was shown,
// so an empty list of draws proves that it never was. The script is empty too: nothing may wait
// for the user.
TYPED_TEST_P(DialogSemantics, EndDialogDuringOpeningNeverShowsTheDialog) {
    std::vector<std::string> draws;
    int result = this->Run("", [&](Ui& ui) {
        return ui.DialogBox("DLG_CELLS", kNoWindow, [&](WindowHandle d, Msg m, WParam, LParam) {
            if (m == WM_INITDIALOG) ui.EndDialog(d, 3);
            if (m == WM_DRAWITEM) draws.push_back("draw");
            return true;
        });
    });
    EXPECT_EQ(result, 3);
    EXPECT_TRUE(draws.empty());
    // The transcript records the closing and its result even for a dialog that was never shown.
    EXPECT_THAT(this->Lines(), ::testing::Contains("dialog DLG_CELLS closed 3"));
}

// The script gives the title before the text, while MessageBox takes the text first. The second
// script line names neither icon nor buttons and still matches; the transcript then spells them
// out.
TYPED_TEST_P(DialogSemantics, MessageBoxAnswersComeFromTheScript) {
    std::vector<int> answers;
    this->Run(
        "message \"Date Kiv\" \"Sure?\" icon question buttons yesno\nanswer no\n"
        "message \"kiv\" \"Retry?\"\nanswer retry\n",
        [&](Ui& ui) {
            answers.push_back(ui.MessageBox(kNoWindow, "Sure?", "Date Kiv", MbIcon::Question, MbButtons::YesNo));
            // The trailing arguments make the second button the default and the box system-modal.
            // The transcript mentions these only for this box, not for the first, which leaves
            // them out.
            answers.push_back(
                ui.MessageBox(kNoWindow, "Retry?", "kiv", MbIcon::Exclamation, MbButtons::RetryCancel, 2, true));
            return 0;
        });
    EXPECT_THAT(answers, ::testing::ElementsAre(IDNO, IDRETRY));
    EXPECT_THAT(this->Lines(),
                ::testing::ElementsAre("message \"Date Kiv\" \"Sure?\" question yesno", "answer no",
                                       "message \"kiv\" \"Retry?\" exclamation retrycancel default 2 system-modal",
                                       "answer retry", "exit 0"));
}

// The main window keeps its timer and paints while a modal dialog waits, and the fake clock
// moves with the `wait`.
TYPED_TEST_P(DialogSemantics, TimerFiresInsideTheModalLoop) {
    std::vector<std::string> mainLog;
    std::vector<std::string> log;
    // One minute holds four periods of 15 seconds, so four ticks are due, at 8:0:15, 8:0:30,
    // 8:0:45 and 8:1:0. The clock must move step by step: a single jump to the end would give
    // every tick the same time.
    int code = this->Run("dialog DLG_TEST\nwait 1m\nclick 1\n", [&](Ui& ui) {
        WindowClass mainClass;
        mainClass.name = "main";
        mainClass.proc = [&](WindowHandle w, Msg m, WParam wp, LParam lp) -> LResult {
            if (m == WM_TIMER) {
                LocalTime now = this->Clock().Now();
                mainLog.push_back("timer " + std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" +
                                  std::to_string(now.second));
                // The timer only marks the window as needing paint. The "paint" after each tick in
                // the log thus shows that the modal loop also delivers WM_PAINT to the window
                // behind the dialog, before the next tick.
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
        // Showing and updating the window may already have painted it. Clearing the log here
        // leaves only what happens while the dialog is open.
        mainLog.clear();
        EXPECT_TRUE(ui.SetTimer(main, 1, 15000));
        return ui.DialogBox("DLG_TEST", main, LoggingProc(log, nullptr, &ui));
    });
    EXPECT_EQ(code, 1);
    EXPECT_THAT(mainLog, ::testing::ElementsAre("timer 8:0:15", "paint", "timer 8:0:30", "paint", "timer 8:0:45",
                                                "paint", "timer 8:1:0", "paint"));
}

// LoggingProc logs nothing for the messages the handler answers with true, so the list box
// notifications appear only in the handler's wording, and the closing click on "Cancel" in
// LoggingProc's.
TYPED_TEST_P(DialogSemantics, ListBoxNotifiesOnlyTheUsersChanges) {
    std::vector<std::string> log;
    int code = this->Run(
        "dialog DLG_TEST\nselect 302 2\nkey down\nkey up\nkey up\nkey up\nkey left\nkey right\nselect 302 0\n"
        "doubleclick 302 1\nclick 2\n",
        [&](Ui& ui) {
            auto proc = LoggingProc(
                log,
                [&](WindowHandle d, Msg m, WParam w, LParam lp) {
                    // These calls select "one", delete the line before it and put that line back,
                    // all of which could disturb the selection. None of them may notify: the first
                    // entry in the log is the user's click on "two".
                    if (m == WM_INITDIALOG) {
                        for (const char* line : {"zero", "one", "two"}) ui.ListAddString(d, 302, line);
                        ui.ListSetCurSel(d, 302, 1);
                        ui.ListDeleteString(d, 302, 0);
                        ui.ListInsertString(d, 302, 0, "zero");
                        return false;
                    }
                    if (m == WM_COMMAND && w == 302 && CommandNotifyCode(lp) == LBN_SELCHANGE) {
                        // The text is looked up through the current selection, so the list box
                        // must have moved the selection before it sends the notification.
                        log.push_back("selected " + ui.ListGetText(d, 302, ui.ListGetCurSel(d, 302)) +
                                      (CommandByKeyboard(lp) ? " by key" : " by mouse"));
                        return true;
                    }
                    if (m == WM_COMMAND && w == 302 && CommandNotifyCode(lp) == LBN_DBLCLK) {
                        log.push_back("double " + ui.ListGetText(d, 302, ui.ListGetCurSel(d, 302)));
                        return true;
                    }
                    return false;
                },
                &ui);
            return ui.DialogBox("DLG_TEST", kNoWindow, proc);
        });
    EXPECT_EQ(code, 2);
    // Down at the last line and up at the first change nothing and say nothing, nor do left
    // and right; a click on a line notifies even when it was selected already. The arrows'
    // changes say they came from the keyboard; a double-click is a click and a double-click.
    EXPECT_THAT(log, ::testing::ElementsAre("selected two by mouse", "selected one by key", "selected zero by key",
                                            "selected zero by mouse", "selected one by mouse", "double one",
                                            "command 2@7 0"));
}

// The procedure is offered each dialog key with the control that has the focus; what it
// takes the dialog manager leaves alone, the rest it handles as ever: Space clicks the
// button with the focus and presses an owner-drawn one, the arrows move within a group.
TYPED_TEST_P(DialogSemantics, DialogKeysAreOfferedToTheProcedureFirst) {
    std::vector<std::string> log;
    this->Run("dialog DLG_CELLS\npress 1\nkey right\nkey left\nkey space\nkey enter\nkey tab\nkey tab\nkey space\n",
              [&](Ui& ui) {
                  return ui.DialogBox("DLG_CELLS", kNoWindow, [&](WindowHandle d, Msg m, WParam w, LParam lp) {
                      // For this message w is the key and lp the index of the control with the
                      // focus. Left is 37 and Right 39 in the log.
                      if (m == WM_KEYDOWN) {
                          log.push_back("key " + std::to_string(w) + " at " + std::to_string(lp));
                          // Left is the procedure's own; Right moves within the group.
                          return w == VK_LEFT;
                      }
                      if (m == WM_DRAWITEM) {
                          const DrawItem& item = DrawItemOf(lp);
                          // Draws for showing the dialog or moving the focus are left out of this
                          // log; only pressing and releasing are kept. State 5 is pressed (1) plus
                          // focused (4), and 4 is focused alone.
                          if (item.action == ODA_SELECT)
                              log.push_back("draw " + std::to_string(item.controlIndex) + " state " +
                                            std::to_string(item.state));
                          return true;
                      }
                      if (m == WM_COMMAND) {
                          log.push_back(CommandEntry(w, lp));
                          // Only the plain push button "Last Month" ends the dialog. Cells and the
                          // default button "Quit" send commands too, but must leave it open for
                          // the script's remaining keys.
                          if (ui.GetControlTemplate(d, CommandControlIndex(lp))->kind == ControlKind::PushButton)
                              ui.EndDialog(d, 1);
                      }
                      return m == WM_INITDIALOG || m == WM_COMMAND;
                  });
              });
    // The index in the entry after a key shows where that key left the focus. Left, taken by the
    // procedure, leaves it on cell 2, where Space arrives; Enter presses "Quit" without moving the
    // focus, so the first Tab still starts from 2.
    EXPECT_THAT(log, ::testing::ElementsAre(
                         // press 1
                         "draw 1 state 5", "draw 1 state 4", "command 1@1 0",
                         // right: offered, declined; the focus moves to cell 2
                         "key 39 at 1", "key 37 at 2",
                         // space presses cell 2 as the mouse does
                         "key 32 at 2", "draw 2 state 5", "draw 2 state 4", "command 2@2 0",
                         // Enter on a cell presses the default button, "Quit"
                         "key 13 at 2", "command 2@3 0",
                         // Tab to "Quit", to "Last Month", and Space clicks it
                         "key 9 at 2", "key 9 at 3", "key 32 at 4", "command 42@4 0"));
}

// Clicking 203 sends its command and leaves it unchecked, as nobody marks it. Arrow down from 201
// moves to 202 and clicks it, and the mark follows only because the procedure sets one button and
// clears the other.
TYPED_TEST_P(DialogSemantics, ButtonsAreNeverAutomatic) {
    std::vector<std::string> log;
    this->Run(
        "dialog DLG_TEST\nclick 203\nexpect 203 unchecked\nclick 201\nexpect 201 checked\n"
        "key down\nexpect 202 checked\nexpect 201 unchecked\nclick 1\n",
        [&](Ui& ui) {
            auto proc = LoggingProc(
                log,
                [&](WindowHandle d, Msg m, WParam w, LParam) {
                    // Only the radio buttons are marked, and only by the procedure.
                    if (m == WM_COMMAND && (w == 201 || w == 202)) {
                        ui.CheckDlgButton(d, 201, w == 201);
                        ui.CheckDlgButton(d, 202, w == 202);
                    }
                    return false;
                },
                &ui);
            return ui.DialogBox("DLG_TEST", kNoWindow, proc);
        });
    EXPECT_THAT(log, ::testing::ElementsAre("command 203@4 0", "command 201@2 0", "command 202@3 0", "command 1@6 0"));
    EXPECT_EQ(this->LastLine(), "exit 1");
}

// The focus and draw sequence of an owner-drawn button pressed with the mouse, and "click 2"
// choosing "Quit" over the cell that shares its id.
TYPED_TEST_P(DialogSemantics, OwnerDrawnPressFollowsTheOldSequence) {
    std::vector<std::string> log;
    this->Run("dialog DLG_CELLS\npress 1\npress 2\npress 2\nclick 2\n", [&](Ui& ui) {
        return ui.DialogBox("DLG_CELLS", kNoWindow, [&](WindowHandle d, Msg m, WParam w, LParam lp) {
            if (m == WM_DRAWITEM) {
                const DrawItem& item = DrawItemOf(lp);
                // The whole cell: 24 x 23 dialog units by the system font, which the
                // dialog uses and the drawing starts with.
                TextMetrics font = item.dc->GetTextMetrics();
                // A horizontal dialog unit is a quarter of the average character width, a vertical
                // one an eighth of the font height. Multiplying before dividing matters with whole
                // numbers: for a height of 13, 23 * 13 / 8 is 37, but 13 / 8 taken first would
                // give 23.
                EXPECT_EQ(item.rect, (Rect{0, 0, 24 * font.aveCharWidth / 4, 23 * font.height / 8}));
                log.push_back("draw " + std::to_string(item.controlIndex) + " action " + std::to_string(item.action) +
                              " state " + std::to_string(item.state));
                item.dc->TextOut(6, 5, std::to_string(item.controlId));
                return true;
            }
            if (m == WM_COMMAND) {
                log.push_back(CommandEntry(w, lp));
                // The kind is looked up by the control's index because cell 2 has the same id as
                // "Quit"; testing w == 2 would end the dialog at the first "press 2".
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
                         "draw 1 action 4 state 4", "draw 1 action 2 state 5", "draw 1 action 2 state 4", "command 1@1 0",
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
TYPED_TEST_P(DialogSemantics, AModalBoxOrDialogTakesTheFocusFromTheOwnersCellAndGivesItBack) {
    std::vector<std::string> log;
    // After the box and DLG_TEST are gone, the script names DLG_CELLS again before its last click,
    // since "click 2" just before was meant for the inner dialog.
    this->Run(
        "dialog DLG_CELLS\npress 1\nmessage \"Box\" \"Text\"\nanswer ok\ndialog DLG_TEST\nclick 2\n"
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
                // This test comes before the one for w so that "Quit" alone closes the dialog. The
                // cell with id 1 goes on to open the box and then the inner dialog.
                if (ui.GetControlTemplate(d, CommandControlIndex(lp))->kind == ControlKind::DefPushButton) {
                    ui.EndDialog(d, 1);
                } else if (w == 1) {
                    ui.MessageBox(d, "Text", "Box", MbIcon::None, MbButtons::Ok);
                    log.push_back("box answered");
                    // The call returns only when the inner dialog has ended, so the cell's command
                    // is still being handled all that time, and its focus draws arrive nested
                    // inside this handler.
                    ui.DialogBox("DLG_TEST", d, [&](WindowHandle t, Msg tm, WParam tw, LParam) {
                        if (tm == WM_COMMAND && tw == 2) ui.EndDialog(t, 0);
                        return tm == WM_INITDIALOG || tm == WM_COMMAND;
                    });
                    log.push_back("dialog ended");
                }
                return true;
            });
        });
    // "box answered" and "dialog ended" are logged right after the calls return, yet each follows
    // a "state 4": the focus is back on the cell before the caller goes on. The last "state 0"
    // comes from the click on "Quit".
    EXPECT_THAT(log, ::testing::ElementsAre("focus 1 state 4", "focus 1 state 0", "focus 1 state 4", "box answered",
                                            "focus 1 state 0", "focus 1 state 4", "dialog ended", "focus 1 state 0"));
}

// GoogleTest needs every test of the suite named here and reports one that is defined but left
// out, so a new or renamed test has to be changed in both places. A program then instantiates the
// suite with its own fixture type.
REGISTER_TYPED_TEST_SUITE_P(DialogSemantics, RunnerHoldsItsSlotAndReturnsAtOnceWhenTaken,
                            RunnerOfAMissingTemplateGivesZeroAndFreesTheSlot, ListBoxKeepsOrderItemDataAndReportsNoRoom,
                            EnterPressesTheDefaultButtonAndEscapeSendsTwo, EnterOnADisabledDefaultButtonBeeps,
                            EscapeComesFromThePushButtonWithIdTwo, PostedMessagesWaitForTheCurrentHandlerAndSentOnesDoNot,
                            AmpersandsShowAsTheUserSeesThem, EditFieldTakesItsLimitAndReadsAtMostTheAskedLength,
                            TypedTextIsWindows1252AndDropsWhatItCannotHold, SharedIdsAreToldApartByTheControlsIndex,
                            DisabledAndHiddenButtonsCannotBeClicked, EndDialogDuringOpeningNeverShowsTheDialog,
                            MessageBoxAnswersComeFromTheScript, TimerFiresInsideTheModalLoop,
                            ListBoxNotifiesOnlyTheUsersChanges, DialogKeysAreOfferedToTheProcedureFirst,
                            ButtonsAreNeverAutomatic, OwnerDrawnPressFollowsTheOldSequence,
                            AModalBoxOrDialogTakesTheFocusFromTheOwnersCellAndGivesItBack);

}  // namespace kiv::testing
