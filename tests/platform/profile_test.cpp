/*
 * Tests the ini-file Profile: how a value is found in the text, how a write changes its own line
 * and keeps the rest, and how the file survives writes that fail or compete with another process.
 * IniProfileTest points a Profile at kiv.ini in a temporary folder, and two tables of cases run
 * through it, one for reading and one for writing. Other tests put FaultyFiles beneath the Profile
 * or use real child processes, permissions and links, while the text functions are also called
 * directly on strings. The last group checks how PrivateProfilePath chooses the file from the
 * environment.
 */
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "platform/ini_text.h"
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include "../support/temp_dir.h"
#include "scoped_env.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// A string of every byte of the literal, zero bytes included.
template <std::size_t N>
std::string Raw(const char (&bytes)[N]) {
    // N includes the zero that ends the literal, hence N - 1. Building the string from the pointer
    // alone would stop at the first zero byte; "a\0b" has N = 4 and yields three bytes.
    return std::string(bytes, N - 1);
}

class IniProfileTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    std::string path = dir.File("kiv.ini");
    // Made before kiv.ini exists. The tests write the file later, which works because this profile
    // reads it at each lookup. The order of the three members matters, as each is built from the
    // one above.
    std::unique_ptr<Profile> profile = MakeIniProfile(path);

    // size is that of a C buffer with its closing zero, so 30 returns at most 29 characters. The
    // marker "(default)" tells a missing key from one that is present with an empty value.
    std::string Get(const std::string& section, const std::string& key, std::size_t size = 30) {
        return profile->GetString(section, key, "(default)", size);
    }
    // Every entry of the folder but kiv.ini and its lock file: a write must leave no
    // temporary file behind.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            std::string name = entry.path().filename().string();
            // The lock file is left out because it stays after a write by design; whatever else
            // remains is returned for the test to judge.
            if (name != "kiv.ini" && name != "kiv.ini.lck") names.push_back(name);
        }
        return names;
    }
};

// Reading: which line a key comes from, table by table.
struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;  // "(default)" when the key must count as missing
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface and not TestWithParam, because IniProfileTest already derives from Test and a
// second Test base would be ambiguous.
class IniReadTest : public IniProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsTheRightValue) {
    dir.WriteText("kiv.ini", GetParam().text);
    EXPECT_EQ(Get(GetParam().section, GetParam().key), GetParam().expected);
}

// The first section of a matching name alone decides: a key found just in a later duplicate counts
// as missing. A header without its closing bracket is an ordinary line and does not end the
// section before it, so Task after "[other" still belongs to kiv. Outer blanks are dropped, while
// those inside a value stay.
const ReadCase kReadCases[] = {
    {"LfFile", "[kiv]\nDisplay=Minimized\n", "kiv", "Display", "Minimized"},
    {"CrlfFile", "[kiv]\r\nDisplay=Minimized\r\nTask=Job\r\n", "kiv", "Display", "Minimized"},
    {"LastLineWithoutEnding", "[kiv]\r\nTask=Job", "kiv", "Task", "Job"},
    {"NamesAreCaseBlind", "[KiV]\nsortbydate=Yes\n", "kIV", "SortByDate", "Yes"},
    {"ValueCaseIsKept", "[kiv]\nAskForPrint=yes\n", "kiv", "AskForPrint", "yes"},
    {"BlanksAroundNamesAndValueDropped", "  [ kiv ]  \n \t Notice \t=\t  NoNotice \t \r\n", "kiv", "Notice", "NoNotice"},
    {"BlanksInsideValueKept", "[kiv]\nWeekend= SU  SA \n", "kiv", "Weekend", "SU  SA"},
    {"EqualsInsideValue", "[kiv]\nk=a=b\n", "kiv", "k", "a=b"},
    {"EmptyValueIsPresent", "[kiv]\nWeekend=\n", "kiv", "Weekend", ""},
    {"FirstDuplicateKeyWins", "[kiv]\nTask=Job\ntask=Kiv\n", "kiv", "Task", "Job"},
    {"FirstDuplicateSectionWins", "[kiv]\nTask=Job\n[KIV]\nTask=Kiv\nSearch=Yes\n", "kiv", "Task", "Job"},
    {"KeyOnlyInLaterDuplicateSectionIsMissing", "[kiv]\nTask=Job\n[kiv]\nSearch=Yes\n", "kiv", "Search", "(default)"},
    {"KeyOfAnotherSectionIsMissing", "[other]\nTask=Job\n[kiv]\n", "kiv", "Task", "(default)"},
    {"KeyBeforeAnySectionIsMissing", "Task=Job\n[kiv]\n", "kiv", "Task", "(default)"},
    {"CommentIsNotAKey", "[kiv]\n;Task=Job\n  ; Task=Kiv\n", "kiv", "Task", "(default)"},
    {"LineWithoutEqualsIgnored", "[kiv]\nTask\nTask Job\nTask=Job\n", "kiv", "Task", "Job"},
    {"SectionWithoutCloseBracketIsNoSection", "[kiv]\n[other\nTask=Job\n", "kiv", "Task", "Job"},
    {"MissingSection", "[other]\nTask=Job\n", "kiv", "Task", "(default)"},
    {"EmptyFile", "", "kiv", "Task", "(default)"},
    {"PrefixOfNameDoesNotMatch", "[kiv]\nTaskX=Job\nTas=Kiv\n", "kiv", "Task", "(default)"},
    {"GarbageAroundValidLines", Raw("\xFF\xFE\0\x01[kiv\r\r\n[kiv]\n\x80\x81=\xFF\nTask=Job\n\0\0\0\n\xFF[\n"), "kiv",
     "Task", "Job"},
    {"ZeroByteInsideAValueIsKept", Raw("[kiv]\nk=a\0b\n"), "kiv", "k", Raw("a\0b")},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, IniReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniProfileTest, MissingFileGivesDefaults) {
    EXPECT_EQ(Get("kiv", "Display"), "(default)");
    EXPECT_EQ(profile->GetInt("kiv", "LastClientNumber", 7), 7);
    EXPECT_FALSE(fs::exists(path)) << "reading never creates the file";
}

TEST_F(IniProfileTest, StringsAreCutToTheCallersBuffer) {
    dir.WriteText("kiv.ini", "[kiv]\nWeekend=" + std::string(40, 'x') + "\nsDate=./\n");
    // A size of 30 leaves 29 characters and the closing zero. Size 1 has room for the zero alone,
    // and size 0 for nothing at all; both give an empty string, so computing size - 1 must not
    // wrap around at 0.
    EXPECT_EQ(Get("kiv", "Weekend", 30), std::string(29, 'x'));
    EXPECT_EQ(Get("kiv", "sDate", 2), ".");
    EXPECT_EQ(Get("kiv", "sDate", 1), "");
    EXPECT_EQ(Get("kiv", "sDate", 0), "");
    EXPECT_EQ(Get("kiv", "missing", 4), "(de") << "the default is cut too";
    EXPECT_EQ(Get("kiv", "missing", 0), "");
}

TEST(IniNumberTest, ReadsLikeAtol) {
    struct Case {
        const char* text;
        int expected;
    };
    // Blanks, then one sign, then digits up to the first other character; no digits give 0. "- 5"
    // is 0 because the digit must follow the sign directly. Too large a number stops at the int
    // limit instead of wrapping, and the twenty nines exceed even 64 bits, so a wider accumulator
    // alone would not do.
    for (Case c : {Case{"42", 42}, Case{"  \t-7", -7}, Case{"+3x", 3}, Case{"12 34", 12}, Case{"abc", 0}, Case{"", 0},
                   Case{"-", 0}, Case{"- 5", 0}, Case{"007", 7}, Case{"99999999999999999999", INT_MAX},
                   Case{"-99999999999999999999", INT_MIN}, Case{"2147483647", INT_MAX}, Case{"-2147483648", INT_MIN}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IniNumber(c.text), c.expected);
    }
}

TEST_F(IniProfileTest, GetIntReadsTheValueAndDefaultsOnlyWhenMissing) {
    dir.WriteText("kiv.ini", "[kiv]\nLastClientNumber= 12\niTime=x\nEmpty=\n");
    // The default -1 differs from each stored result, so it can tell "missing" apart from "reads
    // as 0". The blank before 12 and the different case of both names must not matter.
    EXPECT_EQ(profile->GetInt("KIV", "lastclientnumber", -1), 12);
    EXPECT_EQ(profile->GetInt("kiv", "iTime", -1), 0) << "present but not a number reads as 0";
    EXPECT_EQ(profile->GetInt("kiv", "Empty", -1), 0);
    EXPECT_EQ(profile->GetInt("kiv", "Missing", -1), -1);
}

TEST_F(IniProfileTest, EveryReadTakesTheFileAfresh) {
    dir.WriteText("kiv.ini", "[kiv]\nTask=Kiv\n");
    EXPECT_EQ(Get("kiv", "Task"), "Kiv");
    // Changed behind the profile's back, as another program would do it. The default mode keeps no
    // copy, so no Reread is needed.
    dir.WriteText("kiv.ini", "[kiv]\nTask=Job\n");
    EXPECT_EQ(Get("kiv", "Task"), "Job");
}

// A profile read once: every lookup answers from one read of the file until a write of its
// own (which takes the file afresh, keeping what another program wrote meanwhile) or a
// Reread; a failed write leaves what the file holds.
TEST_F(IniProfileTest, AProfileReadOnceReadsAgainOnlyAfterItsOwnWriteOrAReread) {
    auto disk = MakePosixFiles();
    // The profile works through counted, and counted through disk, so they are declared in that
    // order and destroyed in reverse.
    FaultyFiles counted(*disk);
    auto once = MakeIniProfile(path, counted, IniReads::Once);
    dir.WriteText("kiv.ini", "[kiv]\nTask=Kiv\nDisplay=Standard\n");
    EXPECT_EQ(once->GetString("kiv", "Task", "", 30), "Kiv");
    EXPECT_EQ(once->GetInt("kiv", "Missing", 7), 7);
    EXPECT_EQ(once->GetString("kiv", "Display", "", 30), "Standard");
    // Three lookups, one open: even the missing key is answered from the text already held.
    EXPECT_EQ(counted.Calls(FileOp::Open), 1);

    dir.WriteText("kiv.ini", "[kiv]\nTask=Job\nDisplay=Minimized\n");
    EXPECT_EQ(once->GetString("kiv", "Task", "", 30), "Kiv") << "not read again by a lookup";
    // The write must start from the file and not from the held text. Otherwise Task=Kiv would be
    // put back and the other program's Task=Job lost.
    ASSERT_TRUE(once->WriteString("kiv", "Search", "Yes"));
    // Taken after the write, which opens files itself, so the comparison below is about the two
    // lookups alone.
    int opens = counted.Calls(FileOp::Open);
    EXPECT_EQ(once->GetString("kiv", "Task", "", 30), "Job") << "the write took the file afresh";
    EXPECT_EQ(once->GetString("kiv", "Search", "", 30), "Yes");
    EXPECT_EQ(counted.Calls(FileOp::Open), opens) << "what was written is what is read";

    // The failure comes at the last step, when the new text is already complete. The held copy
    // must not have taken over "No", since the file still says "Yes".
    counted.FailOn(FileOp::Replace);
    EXPECT_FALSE(once->WriteString("kiv", "Search", "No"));
    EXPECT_EQ(once->GetString("kiv", "Search", "", 30), "Yes");

    dir.WriteText("kiv.ini", "[kiv]\nTask=Kiv\n");
    // The held text still has Task=Job, although the file changed on the line above; Reread is
    // what lets that change through.
    EXPECT_EQ(once->GetString("kiv", "Task", "", 30), "Job");
    once->Reread();
    EXPECT_EQ(once->GetString("kiv", "Task", "", 30), "Kiv");
    EXPECT_EQ(once->GetString("kiv", "Search", "none", 30), "none");
}

// Writing: the whole file afterwards, byte for byte.
struct WriteCase {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};
// Serves the write cases as the function above serves the read cases.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class IniWriteTest : public IniProfileTest, public ::testing::WithParamInterface<WriteCase> {};

// Comparing the whole file catches lost blanks, changed line endings and moved neighbours, which a
// lookup would miss. A null before means there is no file and the write must create it; an empty
// string means a file of no bytes.
TEST_P(IniWriteTest, WritesExactlyTheExpectedFile) {
    const WriteCase& c = GetParam();
    if (c.before) dir.WriteText("kiv.ini", c.before);
    ASSERT_TRUE(profile->WriteString(c.section, c.key, c.value));
    EXPECT_EQ(dir.ReadText("kiv.ini"), c.after);
    EXPECT_EQ(Get(c.section, c.key), c.value);
    EXPECT_TRUE(Leftovers().empty());
}

// A new key goes behind the last key of the first matching section, before its trailing blank
// lines, and takes the line ending of the file, or LF when there is none to follow. An unfinished
// last line is ended first; a lone CR there is completed to CR LF, even in an LF file. A replaced
// line keeps the file's spelling of the key but loses the blanks around the equals sign.
const WriteCase kWriteCases[] = {
    {"CreatesFileAndSection", nullptr, "kiv", "Display", "Standard", "[kiv]\nDisplay=Standard\n"},
    {"EmptyFileGetsTheSection", "", "kiv", "Task", "Job", "[kiv]\nTask=Job\n"},
    {"ReplacesInPlaceKeepingEverythingElse",
     "; Kiv options\r\n[other]\r\nx = 1 \r\n\r\n[kiv]\r\nDisplay=Minimized\r\n  ; why\r\nNotice=NoNotice\r\n\r\n; tail\r\n",
     "kiv", "Display", "Standard",
     "; Kiv options\r\n[other]\r\nx = 1 \r\n\r\n[kiv]\r\nDisplay=Standard\r\n  ; why\r\nNotice=NoNotice\r\n\r\n; tail\r\n"},
    {"NewKeyAfterLastKeyBeforeBlankLines", "[kiv]\nDisplay=Standard\n\n\n[other]\nx=1\n", "kiv", "Task", "Job",
     "[kiv]\nDisplay=Standard\nTask=Job\n\n\n[other]\nx=1\n"},
    {"NewKeyInCrlfFileEndsWithCrlf", "[kiv]\r\nDisplay=Standard\r\n", "kiv", "Task", "Job",
     "[kiv]\r\nDisplay=Standard\r\nTask=Job\r\n"},
    {"NewKeyAfterLastLineWithoutEnding", "[kiv]\r\nDisplay=Standard", "kiv", "Task", "Job",
     "[kiv]\r\nDisplay=Standard\r\nTask=Job\r\n"},
    {"NewKeyAfterLastLineEndingInLoneCr", "[kiv]\r\nDisplay=Standard\r", "kiv", "Task", "Job",
     "[kiv]\r\nDisplay=Standard\r\nTask=Job\r\n"},
    {"NewSectionAfterLastLineEndingInLoneCr", "[other]\r\nx=1\r", "kiv", "Task", "Job",
     "[other]\r\nx=1\r\n\r\n[kiv]\r\nTask=Job\r\n"},
    {"NewSectionAfterLastLineEndingInLoneCrOfAnLfFile", "[other]\nx=1\r", "kiv", "Task", "Job",
     "[other]\nx=1\r\n\n[kiv]\nTask=Job\n"},
    {"NewKeyInSectionWithoutKeys", "[kiv]\n\n[x]\n", "kiv", "Task", "Job", "[kiv]\nTask=Job\n\n[x]\n"},
    {"NewKeyUnderLastHeaderWithoutEnding", "[kiv]", "kiv", "Task", "Job", "[kiv]\nTask=Job\n"},
    {"NewSectionAppendedAfterABlankLine", "[other]\nx=1", "kiv", "Task", "Job", "[other]\nx=1\n\n[kiv]\nTask=Job\n"},
    {"NewSectionAfterExistingBlankLine", "[other]\r\nx=1\r\n\r\n", "kiv", "Task", "Job",
     "[other]\r\nx=1\r\n\r\n[kiv]\r\nTask=Job\r\n"},
    {"CaseBlindKeepsTheFilesSpelling", "[Kiv]\ndisplay = Standard\n", "KIV", "DISPLAY", "Minimized",
     "[Kiv]\ndisplay=Minimized\n"},
    {"FirstDuplicateIsWritten", "[kiv]\nTask=Kiv\nTask=Kiv\n[kiv]\nTask=Kiv\n", "kiv", "Task", "Job",
     "[kiv]\nTask=Job\nTask=Kiv\n[kiv]\nTask=Kiv\n"},
    {"NewKeyGoesIntoFirstDuplicateSection", "[kiv]\na=1\n[kiv]\nb=2\n", "kiv", "Task", "Job",
     "[kiv]\na=1\nTask=Job\n[kiv]\nb=2\n"},
    {"LinesWithoutEqualsKept", "[kiv]\njunk line\nTask=Kiv\nmore junk\n", "kiv", "Task", "Job",
     "[kiv]\njunk line\nTask=Job\nmore junk\n"},
    {"EmptyValue", "[kiv]\nWeekend=SU SA \n", "kiv", "Weekend", "", "[kiv]\nWeekend=\n"},
    {"KeyBeforeFirstSectionIsNotTheSectionsKey", "Task=Kiv\n[kiv]\n", "kiv", "Task", "Job", "Task=Kiv\n[kiv]\nTask=Job\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniProfileTest, ValuesAreWrittenAsGivenAndReadWithoutTheirBlanks) {
    ASSERT_TRUE(profile->WriteString("kiv", "Weekend", "SU SA "));
    // The trailing blank is in the file, but reading trims it, so outer blanks do not survive a
    // round trip through the profile.
    EXPECT_EQ(dir.ReadText("kiv.ini"), "[kiv]\nWeekend=SU SA \n");
    EXPECT_EQ(Get("kiv", "Weekend"), "SU SA");
}

TEST_F(IniProfileTest, GarbageBytesAreKeptByteForByte) {
    // Zero bytes, lone CRs and lines holding just "[", "]" or "=" are neither section nor key.
    // They must pass through as bytes, which rules out handling the text as zero-terminated
    // strings.
    const std::string garbage = Raw("\xFF\xFE\0\x01\r\r\x80 junk\n[\n]\n=\n");
    dir.WriteText("kiv.ini", garbage + "[kiv]\nTask=Kiv\n");
    ASSERT_TRUE(profile->WriteString("kiv", "Task", "Job"));
    EXPECT_EQ(dir.ReadText("kiv.ini"), garbage + "[kiv]\nTask=Job\n");
}

// Whatever bytes a file holds, a write then a read of the same key agree, and nothing
// outside the written line changes size by more than that line.
TEST(IniTextTest, RandomBytesNeverBreakAWriteOrARead) {
    // The generator's sequence is fixed by the standard, so a failing round can be repeated with
    // this seed.
    std::mt19937 random(20240229);
    // Drawn from structural characters and the letters of the names sought, so that brackets,
    // comments and pieces of names turn up far more often than in uniformly random bytes.
    const std::string alphabet = Raw("[]=;\r\n \tkivTask\0\xFF\x80");
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        std::string written = IniWithValue(text, "kiv", "Task", "Job");
        ASSERT_EQ(IniValue(written, "kiv", "Task"), "Job") << ::testing::PrintToString(text);
        // The worst case is a CR LF file without the section and with an unfinished last line: 2
        // to end that line, 2 for the blank line, 7 for "[kiv]" and 10 for "Task=Job", each with
        // its ending, make 21.
        ASSERT_LE(written.size(), text.size() + 21) << "at most a blank line, the section and the key";
    }
}

TEST(IniTextTest, RefusesWhatWouldChangeTheFilesStructure) {
    EXPECT_TRUE(IniCanHold("kiv", "Weekend", "SU SA "));
    EXPECT_TRUE(IniCanHold("kiv", "Weekend", ""));
    // A line break in a value would start lines of its own, here a whole new section.
    EXPECT_FALSE(IniCanHold("kiv", "Task", "Job\n[evil]\nx=1"));
    EXPECT_FALSE(IniCanHold("kiv", "Task", "Job\r"));
    // The length is given because the literal alone would be cut at its zero byte. Reading accepts
    // such a byte inside a value; writing refuses to put one there.
    EXPECT_FALSE(IniCanHold("kiv", "Task", std::string("J\0b", 3)));
    // Reading splits a line at its first equals sign, so this key would come back as "a" with the
    // value "b=1".
    EXPECT_FALSE(IniCanHold("kiv", "a=b", "1"));
    EXPECT_FALSE(IniCanHold("kiv", ";Task", "1"));
    EXPECT_FALSE(IniCanHold("kiv", "[x]", "1"));
    // "[x=]" and "[x=a]b" would read back as sections.
    EXPECT_FALSE(IniCanHold("kiv", "[x", "]"));
    EXPECT_FALSE(IniCanHold("kiv", "[x", "a]b"));
    // "[x=a" has no closing bracket, so it reads as a key, and "x=a]" does not begin with a
    // bracket: both are harmless, which is why key and value must be judged together.
    EXPECT_TRUE(IniCanHold("kiv", "[x", "a"));
    EXPECT_TRUE(IniCanHold("kiv", "x", "a]"));
    // Blanks around names are dropped on reading, so a blank key would come back empty.
    EXPECT_FALSE(IniCanHold("kiv", "  ", "1"));
    EXPECT_FALSE(IniCanHold("", "Task", "1"));
    EXPECT_FALSE(IniCanHold("k]iv", "Task", "1"));
}

TEST_F(IniProfileTest, RefusedWriteLeavesTheFileAlone) {
    dir.WriteText("kiv.ini", "[kiv]\nTask=Kiv\n");
    // WriteString has to apply the same check before it touches the file; otherwise this value
    // would add a section [x].
    EXPECT_FALSE(profile->WriteString("kiv", "Task", "Job\n[x]"));
    EXPECT_EQ(dir.ReadText("kiv.ini"), "[kiv]\nTask=Kiv\n");
}

// A write that fails at any step leaves the old file exactly as it was, and no temporary file.
TEST_F(IniProfileTest, FailedWriteLeavesTheOldFileUntouched) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*arm)(FaultyFiles&);
    };
    // The faults hit different steps of a write. Two are easy to get wrong: a write that reports 0
    // bytes must count as failure, or the loop that carries on short writes would never end, and a
    // failed read of the old file must not pass for an empty file, or the new one would lose its
    // other lines.
    const Case cases[] = {
        {"create", [](FaultyFiles& f) { f.FailOn(FileOp::Create); }},
        {"disk full", [](FaultyFiles& f) { f.DiskFull(10); }},
        {"write error", [](FaultyFiles& f) { f.FailOn(FileOp::Write, 1); }},
        {"nothing written", [](FaultyFiles& f) { f.ShortWrite(0); }},
        {"flush", [](FaultyFiles& f) { f.FailOn(FileOp::Flush); }},
        {"close", [](FaultyFiles& f) { f.FailOn(FileOp::Close, 2); }},
        {"replace", [](FaultyFiles& f) { f.FailOn(FileOp::Replace); }},
        {"reading the old file", [](FaultyFiles& f) { f.FailOn(FileOp::Read); }},
    };
    const std::string old = "; keep me\r\n[kiv]\r\nDisplay=Standard\r\nTask=Kiv\r\n";
    auto disk = MakePosixFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.WriteText("kiv.ini", old);
        // The fault sits in a wrapper of this pass, so the next case starts with none armed, and
        // dir rewrites the file without passing through it.
        FaultyFiles faulty(*disk);
        c.arm(faulty);
        auto failing = MakeIniProfile(path, faulty);
        EXPECT_FALSE(failing->WriteString("kiv", "Task", "Job"));
        EXPECT_EQ(dir.ReadText("kiv.ini"), old);
        EXPECT_TRUE(Leftovers().empty());
    }
}

// A write killed before its rename leaves "kiv.ini.<pid>.tmp". The next write removes
// those of processes that are gone, and never the file of one that runs.
TEST_F(IniProfileTest, WriteRemovesTheTemporariesOfProcessesThatAreGone) {
    pid_t gone = fork();
    // _exit skips the exit handlers and buffered output copied from the parent, which would
    // otherwise run or be printed twice.
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child still occupies its process number and would look
    // alive to a check by that number.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string goneName = "kiv.ini." + std::to_string(gone) + ".tmp";
    // The parent of this test is a process other than the writer that is still running, so its
    // file must be kept.
    const std::string runningName = "kiv.ini." + std::to_string(getppid()) + ".tmp";
    // The second name, with a further suffix after .tmp, must go as well. "kiv.ini.x1.tmp" has no
    // process number and "other.1.tmp" belongs to another file, so both stay.
    for (const std::string& name :
         {goneName, goneName + ".Ab12Cd", runningName, std::string("kiv.ini.x1.tmp"), std::string("other.1.tmp")})
        dir.WriteText(name, "[kiv]\nTask=Half");
    ASSERT_TRUE(profile->WriteString("kiv", "Task", "Job"));
    std::vector<std::string> left = Leftovers();
    // A folder lists its entries in no fixed order, so both lists are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {runningName, "kiv.ini.x1.tmp", "other.1.tmp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// Two copies of Kiv saving at once: a write waits for the other's lock, and fails, leaving
// the file alone, when it cannot have it.
TEST_F(IniProfileTest, WriteWhileAnotherProcessKeepsTheLockFails) {
    dir.WriteText("kiv.ini", "[kiv]\nTask=Kiv\n");
    int lock = open(dir.File("kiv.ini.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    // The child inherits the descriptor opened above, and a flock belongs to the open file that
    // both share.
    pid_t holder = fork();
    if (holder == 0) {
        flock(lock, LOCK_EX);
        // Limits how long the child lives if the test breaks off. The write below must give up
        // sooner than this, or it would find the lock free and succeed.
        sleep(5);
        _exit(0);
    }
    // Closing this copy does not release the child's lock. It is needed for the end of the test:
    // while a copy stayed open here, killing the child would not free the lock.
    close(lock);
    // Until the holder has it, a write may still succeed: wait for the holder.
    for (int tries = 0; tries < 500; ++tries) {
        // Opened anew, so it is a separate open file and conflicts with the child's lock. If the
        // probe gets the lock itself, closing it gives the lock back; 500 tries of 2 ms wait about
        // a second.
        int probe = open(dir.File("kiv.ini.lck").c_str(), O_RDWR | O_CLOEXEC);
        bool held = flock(probe, LOCK_EX | LOCK_NB) != 0;
        close(probe);
        if (held) break;
        usleep(2000);
    }
    EXPECT_FALSE(profile->WriteString("kiv", "Task", "Job"));
    EXPECT_EQ(dir.ReadText("kiv.ini"), "[kiv]\nTask=Kiv\n");
    kill(holder, SIGKILL);
    // Once the child has been waited for, its descriptors are closed and the lock is free, so the
    // next write succeeds at once.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(profile->WriteString("kiv", "Task", "Job"));
}

TEST_F(IniProfileTest, SeveralKeysAreWrittenInOneReplace) {
    dir.WriteText("kiv.ini", "; mine\n[kiv]\nTask=Kiv\n");
    auto disk = MakePosixFiles();
    FaultyFiles counted(*disk);
    auto both = MakeIniProfile(path, counted);
    // The pairs are applied in order and names ignore case, so "task" overwrites the Job set by
    // the first pair and the line ends as Task=Kiv again. Display is new and goes after it.
    ASSERT_TRUE(both->WriteStrings("kiv", {{"Task", "Job"}, {"Display", "Standard"}, {"task", "Kiv"}}));
    // One replace for the three pairs means that another reader sees the old file or the finished
    // one, not a state in between.
    EXPECT_EQ(counted.Calls(FileOp::Replace), 1);
    EXPECT_EQ(dir.ReadText("kiv.ini"), "; mine\n[kiv]\nTask=Kiv\nDisplay=Standard\n");
    // A failure writes none of them.
    counted.FailOn(FileOp::Replace);
    EXPECT_FALSE(both->WriteStrings("kiv", {{"Task", "Job"}, {"Search", "Yes"}}));
    EXPECT_EQ(dir.ReadText("kiv.ini"), "; mine\n[kiv]\nTask=Kiv\nDisplay=Standard\n");
}

TEST_F(IniProfileTest, ShortWritesAreCarriedOnUntilEverythingIsWritten) {
    auto disk = MakePosixFiles();
    FaultyFiles faulty(*disk);
    // Holds for each write: the 23 bytes of the new file need at least eight of them, so the
    // writer has to continue from where the last one stopped.
    faulty.ShortWrite(3);
    auto slow = MakeIniProfile(path, faulty);
    ASSERT_TRUE(slow->WriteString("kiv", "Display", "Standard"));
    EXPECT_EQ(dir.ReadText("kiv.ini"), "[kiv]\nDisplay=Standard\n");
}

TEST_F(IniProfileTest, WriteIntoAFolderThatCannotExistFails) {
    dir.WriteText("plain", "a regular file");
    // The path leads through a regular file, so neither kiv.ini nor its lock or temporary file can
    // be made there. Reading must still fall back to the default.
    auto inside = MakeIniProfile(dir.File("plain") + "/kiv.ini");
    EXPECT_FALSE(inside->WriteString("kiv", "Task", "Job"));
    EXPECT_EQ(inside->GetString("kiv", "Task", "none", 30), "none");
    EXPECT_EQ(dir.ReadText("plain"), "a regular file");
}

TEST_F(IniProfileTest, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
    fs::create_directory(path);
    EXPECT_EQ(Get("kiv", "Task"), "(default)");
    // The write must fail without clearing the folder away and without leaving a temporary file
    // next to it.
    EXPECT_FALSE(profile->WriteString("kiv", "Task", "Job"));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(IniProfileTest, WriteKeepsThePermissionBitsOfTheOldFile) {
    dir.WriteText("kiv.ini", "[kiv]\n");
    // A write puts a new file in place of the old one, so the mode does not carry over by itself;
    // it must be copied to the replacement.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(profile->WriteString("kiv", "Task", "Job"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(IniProfileTest, WriteThroughASymbolicLinkKeepsTheLink) {
    dir.WriteText("real.ini", "[kiv]\nTask=Kiv\n");
    fs::create_symlink(dir.File("real.ini"), path);
    // Renaming onto the link would turn it into a regular file and leave real.ini as it was. The
    // link must be resolved first and its target replaced.
    ASSERT_TRUE(profile->WriteString("kiv", "Task", "Job"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(dir.ReadText("real.ini"), "[kiv]\nTask=Job\n");
}

TEST_F(IniProfileTest, SuccessiveWritesBuildTheWholeSection) {
    for (const char* key : {"Display", "Notice", "SortByDate"}) ASSERT_TRUE(profile->WriteString("kiv", key, "1"));
    // Another spelling of an existing key reuses its line, so the keys stay in the order in which
    // they were first written.
    ASSERT_TRUE(profile->WriteString("kiv", "notice", "0"));
    EXPECT_EQ(dir.ReadText("kiv.ini"), "[kiv]\nDisplay=1\nNotice=0\nSortByDate=1\n");
}

class PrivateProfilePathTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    testing::ScopedEnv env;
};

TEST_F(PrivateProfilePathTest, KivIniNamesTheFile) {
    env.Set("KIV_INI", dir.File("elsewhere.ini"));
    // The variable's value is returned as given, although no such file exists yet.
    EXPECT_EQ(PrivateProfilePath(), dir.File("elsewhere.ini"));
}

TEST_F(PrivateProfilePathTest, ConfigFolderIsMadeWhenMissing) {
    // KIV_INI goes before the folder variables, so it has to be out of the way here.
    env.Unset("KIV_INI");
    env.Set("XDG_CONFIG_HOME", dir.File("config"));
    EXPECT_EQ(PrivateProfilePath(), dir.File("config") + "/kiv/kiv.ini");
    // The folder must exist on return, or the first write into it would fail.
    EXPECT_TRUE(fs::is_directory(dir.path() / "config" / "kiv"));
}

TEST_F(PrivateProfilePathTest, HomeConfigWhenXdgConfigHomeIsUnsetOrRelative) {
    env.Unset("KIV_INI");
    env.Set("HOME", dir.path().string());
    // The first pass makes the folder and the second finds it there, so both cases have to work. A
    // relative XDG_CONFIG_HOME is ignored; otherwise the file would depend on the directory the
    // program was started in.
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative);
        if (relative) env.Set("XDG_CONFIG_HOME", "relative/config");
        else env.Unset("XDG_CONFIG_HOME");
        EXPECT_EQ(PrivateProfilePath(), dir.path().string() + "/.config/kiv/kiv.ini");
        EXPECT_TRUE(fs::is_directory(dir.path() / ".config" / "kiv"));
    }
}

}  // namespace
}  // namespace kiv
