// Every way a run stops with exit code 70, as tests that both backends' test programs run
// on a fixture of their own: a table of scripts the same program runs under, each with the
// transcript's last line it must leave. The fixture has Run(script, program), Lines() and
// LastLine().
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "scripted.h"

namespace kiv::testing {

// Runs one small program, a dialog followed by a message box, under many scripts and checks how
// each run ends. A table row pairs a script with the exact last transcript line, and the tests
// walk the tables, calling Run with RunTestDialog for each row. A run that stops early must give
// 70, while a script that carries the program to its end gives the program's own code. The texts
// in the tables depend on the controls of DLG_TEST and on the box RunTestDialog shows, so a change
// to either has to be made in both places.
struct StopCase {
    const char* script;
    const char* lastLine;
};

// A program that shows DLG_TEST (closing it on its buttons), then a message box.
inline int RunTestDialog(Ui& ui) {
    // LoggingProc needs a log to write to; its entries are not looked at, since these tests judge
    // only the transcript and the exit code.
    std::vector<std::string> log;
    // The dialog's result is dropped, so "click 1" and "click 2" both lead on to the message box
    // and the program's code stays 0.
    ui.DialogBox("DLG_TEST", kNoWindow, LoggingProc(log, nullptr, &ui));
    ui.MessageBox(kNoWindow, "Saved", "Date Kiv", MbIcon::Information, MbButtons::Ok);
    return 0;
}

// Most scripts leave out the `dialog` step, so their first line acts on the open DLG_TEST
// directly. Rows that start with a click close it first and fail at the message box or later. At
// the end of a script the number given is its last line, even if that is only a comment.
inline const StopCase kStopCases[] = {
    {"dialog DLG_OTHER\n", "stopped at line 1 (dialog DLG_OTHER): found the dialog DLG_TEST \"Test\""},
    {"expect 101 \"x\"\n", "stopped at line 1 (expect 101 \"x\"): 101 shows \"\""},
    {"expect caption \"Nope\"\n", "stopped at line 1 (expect caption \"Nope\"): found the caption \"Test\""},
    {"expect 201 checked\n", "stopped at line 1 (expect 201 checked): 201 is unchecked"},
    {"click 999\n", "stopped at line 1 (click 999): the dialog DLG_TEST has no control 999"},
    {"click 101\n", "stopped at line 1 (click 101): 101 is not a button"},
    {"type 1 \"a\"\n", "stopped at line 1 (type 1 \"a\"): 1 is not an edit field"},
    {"select 302 0\n", "stopped at line 1 (select 302 0): 302 has 0 lines"},
    {"press 1\n", "stopped at line 1 (press 1): 1 is not an owner-drawn button"},
    {"answer ok\n", "stopped at line 1 (answer ok): found the dialog DLG_TEST \"Test\""},
    {"click 1\nmessage \"Date Kiv\" \"Lost\"\n",
     "stopped at line 2 (message \"Date Kiv\" \"Lost\"): found the message box \"Date Kiv\" \"Saved\" information ok"},
    {"click 1\nanswer yes\n", "stopped at line 2 (answer yes): the message box has the buttons ok"},
    {"click 1\nclick 1\n", "stopped at line 2 (click 1): found the message box \"Date Kiv\" \"Saved\""},
    {"# nothing but a comment\n", "stopped at end of script (line 1): the dialog DLG_TEST \"Test\" is waiting for input"},
    {"click 2\n", "stopped at end of script (line 1): the message box \"Date Kiv\" \"Saved\" is waiting for input"},
    {"click 2\nanswer ok\nmenu\n", "stopped at line 3 (menu): the program ended with exit code 0"},
    {"click 2\nbogus step\n", "stopped at line 2 (bogus step): unknown step \"bogus\""},
};

// Steps on the main window need one.
inline const StopCase kNoMainWindowCases[] = {
    {"command 1\n", "stopped at line 1 (command 1): there is no main window"},
    {"close\n", "stopped at line 1 (close): there is no main window"},
    {"menu\n", "stopped at line 1 (menu): there is no main window"},
};

// Closing with "Cancel" gives the dialog the result 2, while the program still ends with 0, so the
// two codes cannot be mixed up in the transcript.
inline const char* const kCompleteScript = "dialog DLG_TEST\nclick 2\nmessage \"Date Kiv\" \"Saved\"\nanswer ok\n";
// Compared line by line and in order. The controls are listed in template order with the focus on
// the edit field, and the box shows its icon and buttons although the script does not name them.
inline const std::vector<std::string> kCompleteTranscript = {"dialog DLG_TEST \"Test\"",
                                                             "  100 text \"Name & Co\"",
                                                             "  101 edit \"\" focus",
                                                             "  201 radio \"First\"",
                                                             "  202 radio \"Second\"",
                                                             "  203 check \"Check\"",
                                                             "  302 list lines 0",
                                                             "  1 default \"OK\"",
                                                             "  2 button \"Cancel\"",
                                                             "dialog DLG_TEST closed 2",
                                                             "message \"Date Kiv\" \"Saved\" information ok",
                                                             "answer ok",
                                                             "exit 0"};

template <typename Fixture>
class ScriptStops : public Fixture {};
TYPED_TEST_SUITE_P(ScriptStops);

TYPED_TEST_P(ScriptStops, EveryFailureEndsWith70AndNamesTheLineAndWhatWasFound) {
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(this->Run(c.script, RunTestDialog), 70);
        EXPECT_EQ(this->LastLine(), c.lastLine);
    }
}

TYPED_TEST_P(ScriptStops, ACompleteScriptEndsWithTheProgramsCode) {
    EXPECT_EQ(this->Run(kCompleteScript, RunTestDialog), 0);
    EXPECT_THAT(this->Lines(), ::testing::ElementsAreArray(kCompleteTranscript));
}

// RunTestDialog creates no main window, and the dialog that is open at that moment does not stand
// in for one.
TYPED_TEST_P(ScriptStops, StepsOnTheMainWindowNeedIt) {
    for (const StopCase& c : kNoMainWindowCases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(this->Run(c.script, RunTestDialog), 70);
        EXPECT_EQ(this->LastLine(), c.lastLine);
    }
}

// A new test has to be added to this list as well; a new row in one of the tables needs no change
// here.
REGISTER_TYPED_TEST_SUITE_P(ScriptStops, EveryFailureEndsWith70AndNamesTheLineAndWhatWasFound,
                            ACompleteScriptEndsWithTheProgramsCode, StepsOnTheMainWindowNeedIt);

}  // namespace kiv::testing
