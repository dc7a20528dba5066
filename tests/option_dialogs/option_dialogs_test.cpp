// The "Program Options" and "Weekend Days" dialogs, driven by a scripted user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/app_run.h"
#include "settings/option_dialogs.h"
#include "settings/options.h"

namespace kiv::testing {
namespace {

// Nothing is put between the copies, so a script step has to bring its own newline.
std::string Repeat(const std::string& step, int times) {
    std::string steps;
    for (int i = 0; i < times; ++i) steps += step;
    return steps;
}

// A kiv.ini value as the next start of Kiv reads it.
std::string IniValue(const AppRun& run, const std::string& key) {
    // Opens a new profile on the file, so the answer comes from what was written and not from the
    // options in memory. An absent key shows up as "<missing>".
    return MakeIniProfile(run.dir.File("kiv.ini"))->GetString("kiv", key, "<missing>", 30);
}

// ---- Program Options -----------------------------------------------------------------------

class OptionsDialogTest : public ::testing::Test {
protected:
    // Runs the dialog from Display and Notice; OptionsDialog's result.
    int RunOptions(std::int16_t display, std::int16_t notice, const std::string& script) {
        // Sets only these two options; the others keep what the test, or an earlier call in the
        // same test, left in them.
        run.kiv.settings.Options.Display = display;
        run.kiv.settings.Options.Notice = notice;
        // The dialog is expected to answer 0 or 1, so -1 in a failure means the body never got to
        // store a result.
        int result = -1;
        code = run.Run(script, [&](WindowHandle owner) { result = OptionsDialog(run.kiv, owner); });
        return result;
    }
    const OptionsRecord& Options() const { return run.kiv.settings.Options; }

    // Shared by all runs within one test, so options, guards and the ini file carry over from one
    // call to the next. Each test gets its own fixture and so starts afresh.
    AppRun run;
    // What the scripted run ended with, kept apart from the dialog's result. Tests expect 0 here
    // whether the dialog was saved or cancelled.
    int code = -1;
};

TEST_F(OptionsDialogTest, OpensWithTheMarksOfDisplayAndNotice) {
    struct Case {
        std::int16_t display;
        std::int16_t notice;
        const char* marks;  // 701 702 703 704, x for checked
    };
    // The first three marks are a radio group for Display: 701 is CheckThenQuit, 702 Minimized and
    // 703 Standard. The fourth, 704, is the Notice switch and is independent of them.
    const Case cases[] = {
        {Minimized, 0, "-x--"}, {CheckThenQuit, 1, "x--x"},
        {Standard, 1, "--xx"},  {7, 0, "----"},  // a Display the dialog has no button for
        {Standard, 3, "--x-"},                   // a Notice other than 1 shows clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("marks ") + c.marks);
        std::string script = "dialog DLG_SETOPTIONS\n";
        const int ids[] = {701, 702, 703, 704};
        for (int i = 0; i < 4; ++i)
            script += "expect " + std::to_string(ids[i]) + (c.marks[i] == 'x' ? " checked\n" : " unchecked\n");
        // Closing with Cancel lets the checks below also show that opening the dialog does not
        // alter either value, not even the odd ones, 7 and 3.
        script += "click 2\n";
        EXPECT_EQ(RunOptions(c.display, c.notice, script), 0);
        EXPECT_EQ(code, 0) << run.Transcript();
        EXPECT_EQ(Options().Display, c.display);
        EXPECT_EQ(Options().Notice, c.notice);
    }
}

// Looks at the marks at two moments: inside the wrapper, right after the click is handled, and in
// the script's next step, when the refresh has been processed.
TEST_F(OptionsDialogTest, TheDisplayMarkMovesOnlyWhenThePostedRefreshArrives) {
    run.kiv.settings.Options.Display = Minimized;
    std::vector<std::string> marksAfterClick;
    code = run.Run(
        "click 701\nexpect 701 checked\nexpect 702 unchecked\nclick 703\nexpect 703 checked\n"
        "expect 701 unchecked\nclick 2\n",
        [&](WindowHandle owner) {
            Ui& ui = run.kiv.ui();
            // Wraps the real dialog procedure, which runs first, so the marks are read after it
            // has handled the click but before any message it posted.
            DialogProc proc = [&](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                bool handled = OPTIONSPROC(run.kiv, dialog, message, wParam, lParam);
                // Samples just the two clicks; other commands, such as the closing Cancel, would
                // add entries to the list.
                if (message == WM_COMMAND && (wParam == 701 || wParam == 703)) {
                    std::string marks;
                    for (int id : {701, 702, 703}) marks += ui.IsDlgButtonChecked(dialog, id) ? 'x' : '-';
                    marksAfterClick.push_back(marks + " Display " + std::to_string(run.kiv.settings.Options.Display));
                }
                return handled;
            };
            ui.DialogBox("DLG_SETOPTIONS", owner, proc);
        });
    EXPECT_EQ(code, 0) << run.Transcript();
    // After the click on 701 Display is already 0 while 702 still holds the mark. By the click on
    // 703 the mark has reached 701, and again it lags behind the new Display, 2.
    EXPECT_EQ(marksAfterClick, (std::vector<std::string>{"-x- Display 0", "x-- Display 2"}));
}

TEST_F(OptionsDialogTest, SaveWritesEveryOptionWithTheNewDisplay) {
    // Neither this nor the weekend day can be set in this dialog, so finding both in the file
    // shows that the save covers more than the two visible options.
    run.kiv.settings.Options.SortByDate = 1;
    run.kiv.settings.Options.Weekend[5] = 1;
    EXPECT_EQ(RunOptions(Minimized, 0, "click 701\nclick 704\nclick 1\n"), 1);
    EXPECT_EQ(code, 0) << run.Transcript();
    EXPECT_EQ(Options().Display, CheckThenQuit);
    EXPECT_EQ(Options().Notice, 1);
    EXPECT_EQ(IniValue(run, "Display"), "CheckThenQuit");
    EXPECT_EQ(IniValue(run, "Notice"), "HasNotice");
    // Saved whole: the keys the dialog does not show are written as well.
    EXPECT_EQ(IniValue(run, "SortByDate"), "Yes");
    EXPECT_EQ(IniValue(run, "Weekend"), "FR");
    EXPECT_EQ(IniValue(run, "Task"), "Kiv");
    EXPECT_EQ(IniValue(run, "AutoComputerLogoff"), "NoWhy");

    // The next start reads what was saved.
    Program reader;
    // Takes over the platform of the first program, then swaps in a profile freshly opened on the
    // same file, so nothing cached by the first run can answer. The profile has to live until
    // LoadOptions is done, as the program holds a bare pointer to it.
    reader.platform = run.kiv.platform;
    auto profile = MakeIniProfile(run.dir.File("kiv.ini"));
    reader.platform.privateProfile = profile.get();
    LoadOptions(reader);
    EXPECT_EQ(reader.settings.Options.Display, CheckThenQuit);
}

// The script checks 704 before closing, which proves the dialog had taken the clicks and that the
// old values really were put back.
TEST_F(OptionsDialogTest, CancelAndEscapePutDisplayAndNoticeBackAndWriteNothing) {
    for (const char* close : {"click 2\n", "key escape\n"}) {
        SCOPED_TRACE(close);
        EXPECT_EQ(RunOptions(Minimized, 0, std::string("click 701\nclick 704\nexpect 704 checked\n") + close), 0);
        EXPECT_EQ(code, 0) << run.Transcript();
        EXPECT_EQ(Options().Display, Minimized);
        EXPECT_EQ(Options().Notice, 0);
        // Both passes use the same folder, so a file written by either one would be caught here.
        EXPECT_FALSE(run.IniWritten());
    }
}

// The click on 702 changes Display first, so finding Standard afterwards shows that Enter undid
// it. The weekend dialog differs: there Enter saves.
TEST_F(OptionsDialogTest, EnterPressesCancelTheTemplatesDefaultButton) {
    EXPECT_EQ(RunOptions(Standard, 1, "click 702\nkey enter\n"), 0);
    EXPECT_EQ(code, 0) << run.Transcript();
    EXPECT_EQ(Options().Display, Standard);
    EXPECT_FALSE(run.IniWritten());
}

// Notice goes from 1 to 0 and back to 1. Save still answers 1 and writes the file, although
// nothing has changed in the end.
TEST_F(OptionsDialogTest, TheNotificationSwitchClickedTwiceEndsAsItBegan) {
    EXPECT_EQ(RunOptions(Standard, 1, "click 704\nexpect 704 unchecked\nclick 704\nexpect 704 checked\nclick 1\n"), 1);
    EXPECT_EQ(code, 0) << run.Transcript();
    EXPECT_EQ(Options().Notice, 1);
    EXPECT_EQ(IniValue(run, "Notice"), "HasNotice");
}

// The result is 0, the same as for Cancel, but here Display keeps the clicked value. A caller
// cannot tell from the result alone whether the options in memory changed.
TEST_F(OptionsDialogTest, AFailedSaveShowsEachKeysMessageAndKeepsTheNewValues) {
    run.faults.FailOn(FileOp::Replace);
    EXPECT_EQ(RunOptions(Standard, 1,
                         "click 701\nclick 1\n"
                         "message \"Date Kiv\" \"Problems Saving Options Data\" icon information\n" +
                             Repeat("answer ok\n", 13)),
              0);
    EXPECT_EQ(code, 0) << run.Transcript();
    // A second, different message shows that the save goes on to further keys after the first
    // failure.
    EXPECT_NE(run.Transcript().find("\"Problems Saving Weekend Data\""), std::string::npos);
    EXPECT_EQ(Options().Display, CheckThenQuit);
    EXPECT_FALSE(run.IniWritten());
}

TEST_F(OptionsDialogTest, ShowsNothingWhileAnotherFirstLevelDialogIsOpen) {
    // Taking the slot beforehand stands for the other open dialog. The script is empty, since no
    // dialog should appear that would need closing.
    ASSERT_TRUE(run.kiv.guards.Take(GuardSlot::FirstLevel));
    EXPECT_EQ(RunOptions(Minimized, 0, ""), 0);
    EXPECT_EQ(code, 0) << run.Transcript();
    EXPECT_EQ(run.Transcript().find("dialog"), std::string::npos);
    EXPECT_EQ(Options().Display, Minimized);
    EXPECT_FALSE(run.IniWritten());
}

// ---- Weekend Days ----------------------------------------------------------------------------

class WeekendDialogTest : public ::testing::Test {
protected:
    // Runs the dialog from the weekend days given (0 Sunday .. 6 Saturday); its result.
    int RunWeekend(std::initializer_list<int> weekend, const std::string& script) {
        // All seven flags are cleared first because the program is shared between calls; days left
        // by an earlier case would otherwise mix with the new ones.
        for (std::int16_t& flag : run.kiv.settings.Options.Weekend) flag = 0;
        for (int day : weekend) run.kiv.settings.Options.Weekend[day] = 1;
        int result = -1;
        code = run.Run(script, [&](WindowHandle owner) { result = WeekendDialog(run.kiv, owner); });
        return result;
    }
    // Turns the seven flags into a pattern that is easy to compare: Sunday and Saturday give
    // "x-----x".
    std::string Weekend() const {
        std::string days;
        for (std::int16_t flag : run.kiv.settings.Options.Weekend) days += flag ? 'x' : '-';
        return days;  // Sunday first
    }

    AppRun run;
    int code = -1;
};

// Boxes 101 to 106 are Monday to Saturday and 107 is Sunday, so days 0 and 6 mark 107 and 106.
TEST_F(WeekendDialogTest, OpensWithTheFirstRunWeekendMarked) {
    EXPECT_EQ(RunWeekend({0, 6},
                         "dialog DLG_WEEKEND\nexpect 101 unchecked\nexpect 102 unchecked\nexpect 103 unchecked\n"
                         "expect 104 unchecked\nexpect 105 unchecked\nexpect 106 checked\nexpect 107 checked\n"
                         "click 2\n"),
              0);
    EXPECT_EQ(code, 0) << run.Transcript();
}

TEST_F(WeekendDialogTest, EachBoxSwitchesItsOwnDay) {
    struct Case {
        int box;
        const char* weekend;  // after Save, Sunday first
    };
    // Each case starts again from "x-----x" and flips one box. 107 and 106 are marked at the
    // start, so clicking them clears a day; the other five add one.
    const Case cases[] = {{107, "------x"}, {101, "xx----x"}, {102, "x-x---x"}, {103, "x--x--x"},
                          {104, "x---x-x"}, {105, "x----xx"}, {106, "x------"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const std::string box = std::to_string(c.box);
        // Converts a box number to its place in the week: 107 becomes 0, and 105 becomes 105 - 100
        // = 5, Friday. The box must then show the same state as the saved day.
        const bool marked = c.weekend[c.box == 107 ? 0 : c.box - 100] == 'x';
        EXPECT_EQ(RunWeekend({0, 6},
                             "click " + box + "\nexpect " + box + (marked ? " checked" : " unchecked") + "\nclick 1\n"),
                  1);
        EXPECT_EQ(code, 0) << run.Transcript();
        EXPECT_EQ(Weekend(), c.weekend);
    }
}

TEST_F(WeekendDialogTest, SaveCommitsTheDaysAndTheCallerWritesThemInWeekOrder) {
    // Clears Sunday and adds Friday, leaving Friday and Saturday.
    EXPECT_EQ(RunWeekend({0, 6}, "click 107\nclick 105\nclick 1\n"), 1);
    EXPECT_EQ(code, 0) << run.Transcript();
    EXPECT_EQ(Weekend(), "-----xx");
    // The dialog itself writes nothing; the weekend command saves after it.
    EXPECT_FALSE(run.IniWritten());
    ASSERT_EQ(SaveOptions(run.kiv, kNoWindow), 1);
    EXPECT_EQ(IniValue(run, "Weekend"), "FR SA");
}

TEST_F(WeekendDialogTest, CancelAndEscapeLeaveTheWeekendAsItWas) {
    for (const char* close : {"click 2\n", "key escape\n"}) {
        SCOPED_TRACE(close);
        // The two clicks on 103 cancel out, but 107 and 101 do not: saved, these clicks would give
        // "-x----x". The unchanged pattern below therefore comes from the cancel.
        EXPECT_EQ(RunWeekend({0, 6}, std::string("click 107\nclick 103\nclick 103\nclick 101\n") + close), 0);
        EXPECT_EQ(code, 0) << run.Transcript();
        EXPECT_EQ(Weekend(), "x-----x");
        EXPECT_FALSE(run.IniWritten());
    }
}

// With the slot taken the dialog is skipped and the earlier result returned, so a 1 does not prove
// that the user has just saved something.
TEST_F(WeekendDialogTest, WhileItsSlotIsTakenItAnswersWithItsLastResult) {
    ASSERT_TRUE(run.kiv.guards.Take(GuardSlot::WeekendOrDayList));
    EXPECT_EQ(RunWeekend({0}, ""), 0);  // before any run
    // Without this release the next run would be refused as well and could not produce the 1 that
    // the last part relies on.
    run.kiv.guards.Release(GuardSlot::WeekendOrDayList);
    EXPECT_EQ(RunWeekend({0}, "key enter\n"), 1);  // Enter presses "Save"
    EXPECT_EQ(code, 0) << run.Transcript();

    ASSERT_TRUE(run.kiv.guards.Take(GuardSlot::WeekendOrDayList));
    EXPECT_EQ(RunWeekend({3}, ""), 1);
    EXPECT_EQ(code, 0) << run.Transcript();
    EXPECT_EQ(run.Transcript().find("dialog"), std::string::npos);
    // Wednesday is what RunWeekend itself set before the call, so the refused dialog left the
    // flags alone.
    EXPECT_EQ(Weekend(), "---x---");
}

}  // namespace
}  // namespace kiv::testing
