// The script: how steps are read, and every way a run stops with exit code 70.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/temp_dir.h"
#include "platform/automation/transcript.h"
#include "platform/ui/ansi_text.h"
#include "script_stop_cases.h"

namespace kiv::testing {
namespace {

using script::ParseScript;
using script::StepKind;
using ::testing::ElementsAre;

// Checks the script reader on strings alone, without running a program: ParseScript turns text
// into steps or gives the line and message of a fault, and QuoteText is tested as its inverse for
// strings. The parser tests look at errorLine first, then at the step count, and only then index
// steps, since a failed parse or a short list would make the indexing meaningless. The remaining
// tests cover the text conversion between Windows-1252 and UTF-8 and the transcript file on disk.
// The last line runs the typed stop cases on the Scripted fixture.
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
    // A # inside quotes is text, not the start of a comment, and the escapes are already decoded
    // here.
    EXPECT_EQ(parsed.steps[1].text2, "No Events\r\nhere \"#1\" \\");
    EXPECT_EQ(parsed.steps[1].word, "information");
    EXPECT_EQ(parsed.steps[2].control.id, 210);
    EXPECT_EQ(parsed.steps[2].control.ordinal, 2);
    // "none" is held as -1, which cannot be mistaken for a line number counted from 0.
    EXPECT_EQ(parsed.steps[3].number, -1);
    // Durations are held in milliseconds: 2h becomes 7200000.
    EXPECT_EQ(parsed.steps[4].number, 2L * 3600 * 1000);
    EXPECT_EQ(parsed.steps[5].kind, StepKind::PrinterRows);
}

TEST(ScriptParser, NamesTheLineAndTheFaultOfAWrongStep) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The messages are compared whole, so rewording one in the parser means changing it here. The
    // large numbers sit just past a limit or would wrap: 4294967297 is 2^32 + 1 and would become
    // control 1 if cut to 32 bits. A duration's count is checked before it is multiplied by its
    // unit, and the message then quotes the digits without the unit.
    const Case cases[] = {
        {"frobnicate 3", "unknown step \"frobnicate\""},
        {"type 101 \"abc", "a string is not closed"},
        {"wait 5x", "a duration ends in s, m, h or d: \"5x\""},
        {"answer maybe", "the answer must be ok|cancel|yes|no|retry, not \"maybe\""},
        {"select 302", "expected the line number"},
        {"click 1@0", "controls after @ count from 1"},
        {"expect 101 bogus",
         "expect ID takes a text, checked, unchecked, enabled, disabled, visible, hidden, focus, "
         "lines, line or selected, not \"bogus\""},
        {"key home", "the key must be enter|escape|tab|space|up|down|left|right, not \"home\""},
        {"doubleclick 302", "expected the line number"},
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
        {"files", "files: no fault named"},
        {"files fail jump", "files: unknown file operation \"jump\""},
        {"files fail write \"kiv.d8a\"", "files: only open and create take a file's name, in quotes"},
        {"files full", "files: unknown fault \"full\""},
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
// A `files` step keeps its fault as a line for the fault seam, a quoted name in quotes.
TEST(ScriptParser, ReadsFileFaultSteps) {
    auto parsed = ParseScript("files fail open \"kiv.sav\" on 2\nfiles full 0   # no room\nfiles clear\n");
    ASSERT_FALSE(parsed.errorLine) << parsed.error;
    ASSERT_EQ(parsed.steps.size(), 3u);
    for (const auto& step : parsed.steps) EXPECT_EQ(step.kind, StepKind::Files);
    // The text is what follows the word "files", less any trailing comment and the spaces before
    // it.
    EXPECT_EQ(parsed.steps[0].text, "fail open \"kiv.sav\" on 2");
    EXPECT_EQ(parsed.steps[1].text, "full 0");
    EXPECT_EQ(parsed.steps[2].text, "clear");
}

TEST(ScriptParser, QuotesControlCharactersSoThatTheyReadBack) {
    // The backslash before b is a literal one. It has to be doubled when quoted, or it would read
    // back as a backspace like the one at the start. Bytes above 0x7f, here a UTF-8 letter, pass
    // through unescaped.
    const std::string text = std::string("\bHelp! \"a\\b\"\r\n\t") + '\x01' + '\x1b' + '\x7f' + "\xc3\xa9";
    const std::string quoted = script::QuoteText(text);
    EXPECT_EQ(quoted, "\"\\bHelp! \\\"a\\\\b\\\"\\r\\n\\t\\x01\\x1B\\x7F\xc3\xa9\"");
    // QuoteText writes hex digits in capitals, while the parser takes small ones too.
    auto parsed = ParseScript("type 101 " + quoted + "\ntype 101 \"\\x1b\\x41\"\n");
    ASSERT_FALSE(parsed.errorLine) << parsed.error;
    ASSERT_EQ(parsed.steps.size(), 2u);
    EXPECT_EQ(parsed.steps[0].text, text);
    // The literal is split because C++ would read "\x1bA" as one hex escape, 0x1BA, too large for
    // a char.
    EXPECT_EQ(parsed.steps[1].text,
              "\x1b"
              "A");
}

TEST(ScriptParser, TakesNumbersUpToTheEndsOfInt) {
    auto parsed = ParseScript("wait 2147483647d\ncommand -2147483648\nclick 2147483647@2147483647\n");
    ASSERT_FALSE(parsed.errorLine) << parsed.error;
    ASSERT_EQ(parsed.steps.size(), 3u);
    // The count must fit in an int but the product need not: this one is 185542587100800000
    // milliseconds.
    EXPECT_EQ(parsed.steps[0].number, 2147483647L * 86400000L);
    EXPECT_EQ(parsed.steps[1].number, -2147483648L);
    EXPECT_EQ(parsed.steps[2].control.id, 2147483647);
    EXPECT_EQ(parsed.steps[2].control.ordinal, 2147483647);
}

TEST(AnsiText, ConvertsBothWaysAndDropsWhatWindows1252CannotHold) {
    EXPECT_EQ(AnsiToUtf8("Caf\xe9 \x80\x85"), "Caf\u00e9 \u20ac\u2026");
    EXPECT_EQ(AnsiToUtf8("\x81"), "\ufffd");
    int rejected = 0;
    // One rejection is counted per character, not per byte: the three-byte U+4E2D is one and the
    // invalid byte 0xff the other. The spaces around them stay, hence two at the end.
    EXPECT_EQ(Utf8ToAnsi("Caf\u00e9 \u20ac \u4e2d \xff", &rejected), "Caf\xe9 \x80  ");
    EXPECT_EQ(rejected, 2);
    std::string all;
    // The five bytes left out have no character in Windows-1252. As 0x81 shows above, such a byte
    // becomes U+FFFD, which cannot be turned back.
    for (int c = 1; c < 256; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

// A transcript file holds every line written before each flush (the driver flushes when
// the program waits and when the run ends), and every line once it is closed.
TEST(Transcript, AFileHoldsEveryLineAtEachFlushAndAtItsEnd) {
    TempDir dir;
    std::string error;
    auto transcript = script::Transcript::ToFile(dir.File("transcript.txt"), &error);
    ASSERT_NE(transcript, nullptr) << error;
    std::string expected;
    // These lines come to 68890 bytes, so the check covers far more than a few short writes.
    for (int i = 0; i < 5000; ++i) {
        transcript->Line("    line " + std::to_string(i));
        expected += "    line " + std::to_string(i) + "\n";
    }
    transcript->Flush();
    // The file is read while the transcript is still open, so Flush itself must have brought the
    // lines to disk.
    EXPECT_EQ(dir.ReadText("transcript.txt"), expected);
    transcript->Line("exit 0");
    // No Flush follows the last line, so destroying the transcript has to write it out before the
    // file is read.
    transcript.reset();
    EXPECT_EQ(dir.ReadText("transcript.txt"), expected + "exit 0\n");
}

// Scripted leaves makeUi_ empty, which selects the script backend; a fixture that sets it can run
// the same cases on another one.
INSTANTIATE_TYPED_TEST_SUITE_P(ScriptBackend, ScriptStops, ::testing::Types<Scripted>);

}  // namespace
}  // namespace kiv::testing
