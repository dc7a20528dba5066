// The script: how steps are read, and every way a run stops with exit code 70.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ansi_text.h"
#include "scripted.h"

namespace kiv::testing {
namespace {

using script::ParseScript;
using script::StepKind;
using ::testing::ElementsAre;

TEST(ScriptParser, ReadsStepsWithCommentsStringsAndControlNumbers) {
    auto parsed = ParseScript(
        "# a comment\n"
        "\n"
        "dialog DLG_SHOWDATE   # trailing comment\n"
        "message \"Date Kiv\" \"No Events\\r\\nhere \\\"#1\\\" \\\\\" icon information buttons ok\n"
        "expect 210@2 \"Delete & Save\"\n"
        "expect 302 selected none\n"
        "wait 2h\n"
        "printer rows 60\n");
    ASSERT_FALSE(parsed.errorLine);
    ASSERT_EQ(parsed.steps.size(), 6u);
    EXPECT_EQ(parsed.steps[0].kind, StepKind::Dialog);
    EXPECT_EQ(parsed.steps[0].line, 3);
    EXPECT_EQ(parsed.steps[0].source, "dialog DLG_SHOWDATE");
    EXPECT_EQ(parsed.steps[1].text2, "No Events\r\nhere \"#1\" \\");
    EXPECT_EQ(parsed.steps[1].word, "information");
    EXPECT_EQ(parsed.steps[2].control.id, 210);
    EXPECT_EQ(parsed.steps[2].control.ordinal, 2);
    EXPECT_EQ(parsed.steps[3].number, -1);
    EXPECT_EQ(parsed.steps[4].number, 2L * 3600 * 1000);
    EXPECT_EQ(parsed.steps[5].kind, StepKind::PrinterRows);
}

TEST(ScriptParser, NamesTheLineAndTheFaultOfAWrongStep) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"frobnicate 3", "unknown step \"frobnicate\""},
        {"type 101 \"abc", "a string is not closed"},
        {"wait 5x", "a duration ends in s, m, h or d: \"5x\""},
        {"answer maybe", "the answer must be ok|cancel|yes|no|retry, not \"maybe\""},
        {"select 302", "expected the line number"},
        {"click 1@0", "controls after @ count from 1"},
        {"expect 101 bogus", "expect ID takes a text, checked, unchecked, enabled, disabled, visible, hidden, "
                             "lines, line or selected, not \"bogus\""},
        {"click 1 2", "unexpected \"2\" at the end"},
        {"type 101 \"a\\q\"", "unknown escape \\q"},
        {"type 101 \"a\\x4\"", "\\x needs two hex digits"},
        {"type 101 \"a\\xg0\"", "\\x needs two hex digits"},
        {"wait 9223372036854775807h",
         "expected a duration like 15s, 5m, 2h or 1d that fits in an int, found \"9223372036854775807\""},
        {"wait 99999999999999999999d",
         "expected a duration like 15s, 5m, 2h or 1d that fits in an int, found \"99999999999999999999\""},
        {"click 4294967297", "expected a control id that fits in an int, found \"4294967297\""},
        {"click 1@2147483648", "expected a control number after @ that fits in an int, found \"2147483648\""},
        {"command -2147483649", "expected a command number that fits in an int, found \"-2147483649\""},
        {"setdate allow", "setdate takes refuse, not \"allow\""},
        {"setdate refuse nope", "the refusal must be missing|denied|automatic|failed, not \"nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto parsed = ParseScript(std::string("menu\n") + c.line + "\nmenu\n");
        ASSERT_TRUE(parsed.errorLine);
        EXPECT_EQ(*parsed.errorLine, 2);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// Every control character is written as an escape, and a transcribed text read back in a
// script is the text itself.
TEST(ScriptParser, QuotesControlCharactersSoThatTheyReadBack) {
    const std::string text = std::string("\bHelp! \"a\\b\"\r\n\t") + '\x01' + '\x1b' + '\x7f' + "\xc3\xa9";
    const std::string quoted = script::QuoteText(text);
    EXPECT_EQ(quoted, "\"\\bHelp! \\\"a\\\\b\\\"\\r\\n\\t\\x01\\x1B\\x7F\xc3\xa9\"");
    auto parsed = ParseScript("type 101 " + quoted + "\ntype 101 \"\\x1b\\x41\"\n");
    ASSERT_FALSE(parsed.errorLine) << parsed.error;
    ASSERT_EQ(parsed.steps.size(), 2u);
    EXPECT_EQ(parsed.steps[0].text, text);
    EXPECT_EQ(parsed.steps[1].text, "\x1b" "A");
}

TEST(ScriptParser, TakesNumbersUpToTheEndsOfInt) {
    auto parsed = ParseScript("wait 2147483647d\ncommand -2147483648\nclick 2147483647@2147483647\n");
    ASSERT_FALSE(parsed.errorLine) << parsed.error;
    ASSERT_EQ(parsed.steps.size(), 3u);
    EXPECT_EQ(parsed.steps[0].number, 2147483647L * 86400000L);
    EXPECT_EQ(parsed.steps[1].number, -2147483648L);
    EXPECT_EQ(parsed.steps[2].control.id, 2147483647);
    EXPECT_EQ(parsed.steps[2].control.ordinal, 2147483647);
}

TEST(AnsiText, ConvertsBothWaysAndDropsWhatWindows1252CannotHold) {
    EXPECT_EQ(AnsiToUtf8("Caf\xe9 \x80\x85"), "Caf\u00e9 \u20ac\u2026");
    EXPECT_EQ(AnsiToUtf8("\x81"), "\ufffd");
    int rejected = 0;
    EXPECT_EQ(Utf8ToAnsi("Caf\u00e9 \u20ac \u4e2d \xff", &rejected), "Caf\xe9 \x80  ");
    EXPECT_EQ(rejected, 2);
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

class ScriptStops : public Scripted {
protected:
    // A program that shows DLG_TEST (closing it on its buttons), then a message box.
    int RunTestDialog(const std::string& script) {
        return Run(script, [&](Ui& ui) {
            std::vector<std::string> log;
            ui.DialogBox("DLG_TEST", kNoWindow, LoggingProc(log, nullptr, &ui));
            ui.MessageBox(kNoWindow, "Saved", "Date Kiv", MbIcon::Information, MbButtons::Ok);
            return 0;
        });
    }
};

TEST_F(ScriptStops, EveryFailureEndsWith70AndNamesTheLineAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* lastLine;
    };
    const Case cases[] = {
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
        {"click 1\nclick 1\n",
         "stopped at line 2 (click 1): found the message box \"Date Kiv\" \"Saved\""},
        {"# nothing but a comment\n",
         "stopped at end of script (line 1): the dialog DLG_TEST \"Test\" is waiting for input"},
        {"click 2\n", "stopped at end of script (line 1): the message box \"Date Kiv\" \"Saved\" is waiting for input"},
        {"click 2\nanswer ok\nmenu\n", "stopped at line 3 (menu): the program ended with exit code 0"},
        {"click 2\nbogus step\n", "stopped at line 2 (bogus step): unknown step \"bogus\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(RunTestDialog(c.script), 70);
        EXPECT_EQ(LastLine(), c.lastLine);
    }
}

TEST_F(ScriptStops, ACompleteScriptEndsWithTheProgramsCode) {
    EXPECT_EQ(RunTestDialog("dialog DLG_TEST\nclick 2\nmessage \"Date Kiv\" \"Saved\"\nanswer ok\n"), 0);
    EXPECT_THAT(Lines(), ElementsAre("dialog DLG_TEST \"Test\"", "  100 text \"Name & Co\"", "  101 edit \"\" focus",
                                     "  201 radio \"First\"", "  202 radio \"Second\"", "  203 check \"Check\"",
                                     "  302 list lines 0", "  1 default \"OK\"", "  2 button \"Cancel\"",
                                     "dialog DLG_TEST closed 2", "message \"Date Kiv\" \"Saved\" information ok",
                                     "answer ok", "exit 0"));
}

TEST_F(ScriptStops, StepsOnTheMainWindowNeedIt) {
    struct Case {
        const char* script;
        const char* lastLine;
    };
    const Case cases[] = {
        {"command 1\n", "stopped at line 1 (command 1): there is no main window"},
        {"close\n", "stopped at line 1 (close): there is no main window"},
        {"menu\n", "stopped at line 1 (menu): there is no main window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(RunTestDialog(c.script), 70);
        EXPECT_EQ(LastLine(), c.lastLine);
    }
}

}  // namespace
}  // namespace kiv::testing
