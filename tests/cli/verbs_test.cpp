// The command-line verbs, run as the real program on a temporary data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../support/event_records.h"
#include "../support/temp_dir.h"
#include "store/event_record.h"

namespace kiv {
namespace {

using testing::Event;

// Runs the built kiv program through the shell on a temporary folder and compares its exit code,
// its output and the bytes of the record files. A test writes its files with the Verbs fixture,
// unless their absence is the point, runs a command with Kiv, and decodes the event file again
// with Records. The due tests take their expected values from the window program itself, driven by
// a script, so both must give the same list. CalendarVerbs adds command texts for runs that need
// pipes, the background or a kill, which Kiv cannot give because it waits for the program to end.
struct KivRun {
    // Stays -1 when the shell did not end by an exit, a value no exit code can have.
    int code = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of the text. Inside single quotes the shell expands nothing, so a quote in
// the text closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class Verbs : public ::testing::Test {
public:
    testing::TempDir dir;

    // The event file with its header and the records, and an old-event file with the header alone.
    void WriteEvents(const std::string& name, const std::vector<EventRecord>& events) {
        dir.WriteBytes(name, testing::EventFileBytes(events));
    }
    // Starts the event file, the old-event file and the profile over, so a test may call it again
    // midway; other files in the folder stay. The ini text goes under [kiv] and needs a newline
    // after each option.
    void WriteFiles(const std::vector<EventRecord>& events, const std::string& ini = "") {
        WriteEvents("kiv.d8a", events);
        WriteEvents("kiv.sav", {});
        dir.WriteText("kiv.ini", "[kiv]\n" + ini);
    }
    // Freed records are returned too, with inUse 0, so element i is record i + 1 of the file.
    std::vector<EventRecord> Records(const std::string& name) {
        std::vector<unsigned char> bytes = dir.ReadBytes(name);
        std::vector<EventRecord> events;
        // The header fills the place of record 0, hence the start one record in. An incomplete
        // record at the end is left out rather than read past the buffer.
        for (std::size_t at = kEventRecordSize; at + kEventRecordSize <= bytes.size(); at += kEventRecordSize) {
            EventRecord e;
            DecodeEvent(&bytes[at], e);
            e.recordNumber = 0;  // the store numbers the records it writes
            events.push_back(e);
        }
        return events;
    }

    // kiv with the arguments, in the data folder, with its own profile; env: more VAR=VALUE words.
    KivRun Kiv(const std::string& arguments, const std::string& env = "", const std::string& folder = "") {
        // Both files lie in the data folder, so a test that lists the folder finds them there, and
        // the next run overwrites them.
        std::string out = dir.File("out.txt"), err = dir.File("err.txt");
        // KIV_DATA_DIR=. means the folder changed into, so a run from another folder has to name
        // its data with --data-dir. The arguments are pasted in as they are: a test quotes its own
        // words. The extra env words come last and may override the settings before them. TZ=UTC
        // fixes the local times in reports, and the input from /dev/null leaves the program
        // without a terminal to ask on.
        std::string command = "cd " + Quote(folder.empty() ? dir.path().string() : folder) +
                              " && env KIV_DATA_DIR=. KIV_INI=" + Quote(dir.File("kiv.ini")) +
                              " HOME=" + Quote(dir.File("home")) + " XDG_CONFIG_HOME=" + Quote(dir.File("config")) +
                              " TZ=UTC " + env + " " + Quote(std::string(KIV_BINARY_DIR) + "/kiv") + " " + arguments +
                              " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
        KivRun run;
        int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux exit code 1 arrives as
        // 256, and WEXITSTATUS takes the 1 out of it.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The texts are copied into the result at once, so two runs can be compared although they
        // share the files.
        run.out = dir.ReadText("out.txt");
        run.err = dir.ReadText("err.txt");
        return run;
    }
};

// The newline at the end makes no empty last element, and an empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- due: what today's check shows ----------------------------------------------------------

// Events of every open-date kind with early notices, each with its own text. The every-year
// leap day is one an old file may hold; the event dialog takes 29 February only with a leap year.
std::vector<EventRecord> MixedEvents() {
    // A month, day or year of 0 leaves that part open, and the number after the year is the early
    // notice in days. The count of 13 is written out in the export, import and Python checks
    // below, so a new event here means changing them as well.
    return {Event("every day", 0, 0, 0),       Event("Xmas", 12, 25, 0, 5),      Event("rent", 0, 1, 0, 3),
            Event("all of March", 3, 0, 0),    Event("leap day", 2, 29, 0, 2),   Event("the 31st", 0, 31, 0, 14),
            Event("once 2027", 1, 2, 2027, 4), Event("all of 2028", 0, 0, 2028), Event("15th of 2027", 0, 15, 2027, 7),
            Event("May 2027", 5, 0, 2027),     Event("New Year", 1, 1, 0, 10),   Event("Feb 28", 2, 28, 0),
            Event("leap 2028", 2, 29, 2028, 3)};
}

// The notices of the list form of today's check on that day, through the script backend.
std::vector<std::string> TodaysCheckLines(Verbs& test, const std::string& day, bool anyDue) {
    // The script has to answer the list dialog when there is something to show. On a day without
    // events it must not wait for one, so the script stays empty; the caller knows which from what
    // due printed.
    test.dir.WriteText("script.kiv", anyDue ? "dialog DLG_MULTIDATES\nclick 1\n" : "");
    KivRun run = test.Kiv("", "KIV_UI=script KIV_SCRIPT=" + Quote(test.dir.File("script.kiv")) + " KIV_TRANSCRIPT=" +
                                  Quote(test.dir.File("transcript.txt")) + " KIV_CLOCK=" + Quote(day + " 08:00"));
    EXPECT_EQ(run.code, 0) << day << "\n" << test.dir.ReadText("transcript.txt");
    std::vector<std::string> notices;
    for (const std::string& line : Lines(test.dir.ReadText("transcript.txt"))) {
        // The match must stand at the very start: a deeper indented line gives a later position
        // and other lines give npos, and both are passed over.
        std::size_t at = line.find("    line ");
        if (at != 0) continue;
        // Takes what follows the first quote and then drops the closing one. The text left must
        // reach past the date columns, or the substr below throws.
        std::string text = line.substr(line.find('"') + 1);
        text.pop_back();
        notices.push_back(text.substr(14));  // after the 14 columns of the date
    }
    return notices;
}

// No list of notices is written out here: due is held against the check of the window program for
// 16 days under both sort settings, 32 comparisons. The days crowd around the turn of the year,
// the end of February in a common and a leap year, and the ends of months.
TEST_F(Verbs, DueListsTheEventsOfTodaysCheckInItsOrderOnManyDays) {
    for (const char* sortByDate : {"No", "Yes"}) {
        // With these options the window program brings its check up as one list and ends without
        // further answers, which is as much as the script in TodaysCheckLines provides for.
        WriteFiles(MixedEvents(), std::string("Display=CheckThenQuit\nMultiEvent=Yes\nNotice=NoNotice\nAskForPrint=No\n") +
                                      "SortByDate=" + sortByDate + "\n");
        for (const char* day : {"2026-12-20", "2026-12-31", "2027-01-01", "2027-01-02", "2027-02-27", "2027-02-28",
                                "2027-03-01", "2027-03-31", "2027-05-15", "2028-02-26", "2028-02-27", "2028-02-28",
                                "2028-02-29", "2028-03-01", "2028-12-25", "2027-04-30"}) {
            KivRun due = Kiv(std::string("due --date ") + day);
            ASSERT_EQ(due.code, 0) << due.err;
            std::vector<std::string> notices;
            // The notice begins at column 21: ten for the date, two blanks, seven for the state,
            // two blanks. Ticklers are left out, as they are not among the dialog's lines that are
            // compared.
            for (const std::string& line : Lines(due.out))
                if (line.rfind("tickler", 0) != 0) notices.push_back(line.substr(21));  // after the date and the state
            EXPECT_EQ(notices, TodaysCheckLines(*this, day, !notices.empty())) << day << " SortByDate=" << sortByDate;
        }
    }
}

TEST_F(Verbs, DueSaysWhetherEachEventIsDueOrPendingAndEndsWithTheDaysTicklers) {
    // On the 20th Xmas is in its early notice and rent is due. On the 21st rent is gone, so the
    // JSON output below holds Xmas and Monday's tickler.
    WriteFiles({Event("Xmas", 12, 25, 0, 6), Event("rent", 0, 20, 0)});
    // Two ticklers: Sunday's (weekday 0) and Monday's; 20 December 2026 is a Sunday.
    std::vector<unsigned char> tic(66, 0);
    std::string a = "Water the plants", b = "Bins out";
    std::copy(a.begin(), a.end(), tic.begin());
    std::copy(b.begin(), b.end(), tic.begin() + 33);
    // A tickler takes 33 bytes here with its weekday at offset 31. The first keeps its 0 for
    // Sunday; the second gets its 1 for Monday at byte 64.
    tic[33 + 31] = 1;
    dir.WriteBytes("kiv.tic", tic);
    KivRun due = Kiv("due --date 2026-12-20");
    EXPECT_EQ(due.code, 0);
    EXPECT_EQ(due.out, "2026-12-25  pending  Xmas\n2026-12-20  due      rent\ntickler  Water the plants\n");
    KivRun json = Kiv("due --date 2026-12-21 --json");
    EXPECT_EQ(json.out,
              "[{\"version\":1,\"kind\":\"event\",\"record\":1,\"date\":\"2026-12-25\",\"state\":\"pending\","
              "\"notice\":\"Xmas\",\"month\":12,\"day\":25,\"year\":0,\"earlyDays\":6,\"category\":\"\","
              "\"priority\":0},\n {\"version\":1,\"kind\":\"tickler\",\"weekday\":1,\"text\":\"Bins out\"}]\n");
    // A date word is counted from the clock's today: 20 December 2026 is a Sunday.
    EXPECT_EQ(Kiv("due --date tomorrow", "KIV_CLOCK='2026-12-19 08:00'").out, due.out);
    // 17 December 2026 is a Thursday, so the next Sunday is the 20th, the day the first run asked
    // for.
    EXPECT_EQ(Kiv("due --date sunday", "KIV_CLOCK='2026-12-17 08:00'").out, due.out);
    // A value that begins with a minus is still read as the value of --date: two days back from
    // the 22nd.
    EXPECT_EQ(Kiv("due --date -2", "KIV_CLOCK='2026-12-22 08:00'").out, due.out);

    // --days: each day's due events under its date, the pending ones only on their day.
    KivRun days = Kiv("due --date 2026-12-19 --days 3");
    // Xmas is pending on the 20th in the plain form and missing here, and so is Sunday's tickler.
    // A day without events keeps its date line, or an empty array in JSON.
    EXPECT_EQ(days.out, "2026-12-19\n2026-12-20\n  rent\n2026-12-21\n");
    EXPECT_EQ(Kiv("due --date 2026-12-24 --days 2 --json").out,
              "[{\"version\":1,\"date\":\"2026-12-24\",\"events\":[]},\n {\"version\":1,\"date\":\"2026-12-25\","
              "\"events\":[{\"version\":1,\"kind\":\"event\",\"record\":1,\"date\":\"2026-12-25\",\"state\":\"due\","
              "\"notice\":\"Xmas\",\"month\":12,\"day\":25,\"year\":0,\"earlyDays\":6,\"category\":\"\","
              "\"priority\":0}]}]\n");
    // Three days from 9999-12-30 would reach into the year 10000, past the last year a date can
    // have. The others are a count out of range, one that is no number, and dates in a form that
    // is not taken.
    for (const char* wrong :
         {"--days 0", "--days 367", "--days x", "--date 9999-12-30 --days 3", "--date 26-1-1", "--date ' 2026-03-12'"})
        EXPECT_EQ(Kiv(std::string("due ") + wrong).code, 2) << wrong;
}

// A once-only 29 February: pending in its early notice, due on the day, listed and exported on it.
TEST_F(Verbs, ALeapDayEventIsCheckedListedAndExportedOnItsDay) {
    WriteFiles({});
    KivRun add = Kiv("add --notice 'leap 2028' --month 2 --day 29 --year 2028 --early 3");
    ASSERT_EQ(add.code, 0) << add.err;
    // General/Misc. (8) with its preset priority 1: no category was named.
    EXPECT_EQ(Records("kiv.d8a"), (std::vector<EventRecord>{Event("leap 2028", 2, 29, 2028, 3, 8, 1)}));
    // The early notice of 3 counts the day itself: it runs over 27, 28 and 29 February, so the
    // 26th shows nothing, and neither does 1 March.
    EXPECT_EQ(Kiv("due --date 2028-02-26").out, "");
    EXPECT_EQ(Kiv("due --date 2028-02-27").out, "2028-02-29  pending  leap 2028\n");
    EXPECT_EQ(Kiv("due --date 2028-02-29").out, "2028-02-29  due      leap 2028\n");
    EXPECT_EQ(Kiv("due --date 2028-03-01").out, "");
    EXPECT_EQ(Kiv("list").out, "   1  2028-02-29  early  3  leap 2028\n");
    ASSERT_EQ(Kiv("export events.ics").code, 0);
    EXPECT_NE(dir.ReadText("events.ics").find("DTSTART;VALUE=DATE:20280229"), std::string::npos)
        << dir.ReadText("events.ics");
}

// ---- add and list ----------------------------------------------------------------------------

TEST_F(Verbs, AddWritesTheEventAsAddEventDoesAndListShowsIt) {
    WriteFiles({Event("old", 1, 1, 0)});
    // The second event goes in through the program, so that it becomes record 2 and stays in use
    // behind the hole made next.
    EXPECT_EQ(Kiv("add --notice 'Free hole' --month 1 --day 1").code, 0);
    // A freed record 1 is filled first when SaveEventOrder is off, as the dialog's add does.
    std::vector<unsigned char> bytes = dir.ReadBytes("kiv.d8a");
    // A record is 61 bytes, so the header is bytes 0 to 60 and record 1 is bytes 61 to 121.
    // Zeroing them makes it a free record with a used one behind it.
    std::fill(bytes.begin() + 61, bytes.begin() + 122, 0);
    dir.WriteBytes("kiv.d8a", bytes);
    KivRun add = Kiv("add --notice 'Caf\xc3\xa9 day' --month 12 --day 25 --year 95 --early 3 --category birthday");
    EXPECT_EQ(add.code, 0) << add.err;
    // The year 95 is taken as 1995. The é is typed and printed as two bytes of UTF-8 but kept in
    // the file as the single byte 0xE9, as the record check below shows.
    EXPECT_EQ(add.out, "Added record 1: 1995-12-25  Caf\xc3\xa9 day\n");
    std::vector<EventRecord> events = Records("kiv.d8a");
    // Still two records: the new event filled the hole instead of being put at the end.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], Event("Caf\xe9 day", 12, 25, 1995, 3, 2, 3));  // Birthday's preset priority
    KivRun list = Kiv("list");
    EXPECT_EQ(list.out, "   1  1995-12-25  early  3  Caf\xc3\xa9 day\n   2  ?\?\?\?-01-01  early  0  Free hole\n");
}

TEST_F(Verbs, AddRefusesWhatTheEventDialogRefusesAndWritesNothing) {
    WriteFiles({});
    // 29 February is refused without a year as well as with 2027, which is no leap year; a
    // once-only event in 2028 is accepted elsewhere in this file. The message has to be the whole
    // error output, so a second complaint would fail the case too.
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--month 1", "No Event Was Entered"},
        {"--notice x --month 13", "Illegal Month Was Entered"},
        {"--notice x --day 32", "Illegal Day Was Entered"},
        {"--notice x --month 4 --day 31", "Illegal Date Format Entered"},
        {"--notice x --month 2 --day 29", "Illegal Date Format Entered"},
        {"--notice x --month 2 --day 29 --year 2027", "Illegal Date Format Entered"},
        {"--notice x --early 15", "Illegal Early Event (0-14) Entered"},
        {"--notice x --year 12345", "Illegal Year Was Entered"},
        {"--notice x --day two", "Illegal Day Was Entered"},
        {"--notice x --category sailing", "no category is named 'sailing'"},
        {"--notice x --priority 6", "the priority is a number from 0 (none) to 5 (highest)"},
        {"--notice '\xe6\x9c\x88'", "the notice holds characters Kiv cannot keep"},
        {"--notice x --colour red", "unknown option '--colour'"},
    };
    for (const Case& c : cases) {
        KivRun run = Kiv(std::string("add ") + c.arguments);
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_EQ(run.err, std::string("kiv add: ") + c.message + "\n") << c.arguments;
    }
    // One look after the loop is enough: an event written by one of the cases would still be in
    // the file.
    EXPECT_TRUE(Records("kiv.d8a").empty());
}

TEST_F(Verbs, VerbsSayWhatIsMissingOrWrong) {
    // WriteFiles is not called before this loop, so the folder holds no record files.
    for (const char* verb : {"due", "list", "list --old", "export -"}) {
        KivRun noFile = Kiv(verb);
        EXPECT_EQ(noFile.code, 1) << verb;
        // The message names the verb without its options, hence the cut at the first blank: "list
        // --old" reports as "kiv list". Without a blank find gives npos and the whole word stays.
        EXPECT_EQ(noFile.err, "kiv " + std::string(verb).substr(0, std::string(verb).find(' ')) +
                                  ": there are no record files in " + dir.path().string() +
                                  " yet: begin with 'kiv add --notice TEXT ...' or by starting Kiv\n");
    }
    // The two files are the redirected output of the runs themselves: the refused verbs made
    // nothing.
    EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"err.txt", "out.txt"}));
    WriteFiles({});
    EXPECT_EQ(Kiv("due --date 2027-02-29").err,
              "kiv due: '2027-02-29' is no date: write YYYY-MM-DD, today, tomorrow, yesterday, +N, -N or a weekday\n");
    // A verb without the file it needs is a wrong command line, exit 2, where missing record files
    // above gave 1.
    EXPECT_EQ(Kiv("import").code, 2);
    EXPECT_EQ(Kiv("import missing.ics").err, "kiv import: cannot read missing.ics\n");
}

// ---- The record files: made by a first add, checked before every verb ------------------------

// A folder without record files: add makes them as a first start does, says where, and adds
// the event; due and the window program's check then agree on it.
TEST_F(Verbs, AFirstAddMakesTheRecordFilesAndTheWindowProgramAgrees) {
    KivRun add = Kiv("add --notice Dentist --month 3 --day 14 --early 2");
    ASSERT_EQ(add.code, 0) << add.err;
    // The notice goes to the error output, so a script that reads the result of add does not meet
    // it there.
    EXPECT_EQ(add.err, "Kiv: made the record files in " + dir.path().string() + "\n");
    for (const char* name : {"kiv.d8a", "kiv.sav", "kiv.cli", "kiv.cot", "kiv.ini"})
        EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
    // No category given: General/Misc. with its preset priority, as the dialogs give it.
    EXPECT_EQ(Records("kiv.d8a"), (std::vector<EventRecord>{Event("Dentist", 3, 14, 0, 2, 8, 1)}));
    // A priority of 0 that is given must not be taken for one that is missing: the event above
    // without the option got the preset 1, this one keeps 0.
    EXPECT_EQ(Kiv("add --notice Unmarked --priority 0").code, 0);
    EXPECT_EQ(Records("kiv.d8a").back().priority, 0);

    // Unmarked leaves month, day and year open, so it is due on whatever day is asked for.
    // Dentist, on the 14th with a notice of 2, is pending the day before.
    KivRun due = Kiv("due --date 2027-03-13");
    EXPECT_EQ(due.out, "2027-03-14  pending  Dentist\n2027-03-13  due      Unmarked\n");
    // Replaces the profile that the first add made with options under which the check runs as one
    // list and ends by itself.
    dir.WriteText("kiv.ini", "[kiv]\nDisplay=CheckThenQuit\nMultiEvent=Yes\nNotice=NoNotice\nAskForPrint=No\n");
    EXPECT_EQ(TodaysCheckLines(*this, "2027-03-13", true), (std::vector<std::string>{"Dentist", "Unmarked"}));

    // The profile serves every data folder: options the user chose are kept by a first add
    // in a new folder.
    for (const char* name : {"kiv.d8a", "kiv.sav", "kiv.cli", "kiv.cot"}) std::filesystem::remove(dir.File(name));
    const std::string chosen = "[kiv]\nDisplay=CheckThenQuit\nNotice=NoNotice\n";
    dir.WriteText("kiv.ini", chosen);
    // The record files are gone but the profile is there, so this add makes the former anew and
    // has to leave the latter byte for byte.
    EXPECT_EQ(Kiv("add --notice Again").code, 0);
    EXPECT_EQ(dir.ReadText("kiv.ini"), chosen);
}

// An import into a folder without record files makes them too; a dry run writes nothing.
TEST_F(Verbs, AFirstImportMakesTheRecordFilesAndADryRunNone) {
    const std::string calendar = Quote(std::string(KIV_SOURCE_DIR) + "/tests/cli/fixtures/calcurse-export.ics");
    // The dry run starts without record files, succeeds all the same and must not make them.
    KivRun dry = Kiv("import " + calendar + " --dry-run");
    EXPECT_EQ(dry.code, 0) << dry.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("kiv.d8a")));
    KivRun imported = Kiv("import " + calendar);
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.err.rfind("Kiv: made the record files in " + dir.path().string() + "\n", 0), 0u) << imported.err;
    // Two of the calendar's nine entries are to-dos, which are skipped; the other seven become
    // records.
    EXPECT_EQ(Records("kiv.d8a").size(), 7u);
    EXPECT_TRUE(std::filesystem::exists(dir.File("kiv.sav")));
}

// An event file Kiv must not touch: every verb exits 1 with the reason and the file stays
// byte for byte as it was.
TEST_F(Verbs, EveryVerbRefusesAnEventFileItMustNotTouch) {
    std::vector<unsigned char> oldFormat(55, 0), foreign(61, 0);
    oldFormat[0] = '1';
    // An old file of three 55-byte parts: the header, which begins with the format's digit, one
    // event and one record left zero.
    std::vector<unsigned char> twoOld(55 * 3, 0);
    twoOld[0] = '1';
    std::copy_n("Old one", 7, twoOld.begin() + 55);
    // The text is longer than one record, so the refusal has to come from what the file holds and
    // not from its length.
    const std::string txt = "BEGIN:VCALENDAR\nnot a record file at all, nothing like one, no header\n";
    foreign.assign(txt.begin(), txt.end());
    // make builds the bad file anew before each verb, so no case depends on what an earlier run
    // left behind.
    struct Case {
        const char* name;
        std::function<void(testing::TempDir&)> make;
        const char* reason;
    };
    // The two short files begin with '7' like a header and are still refused for their length. The
    // FIFO has no writer: a plain blocking open for reading would wait for one and hang the test.
    const Case cases[] = {
        {"old format", [&](testing::TempDir& d) { d.WriteBytes("kiv.d8a", twoOld); }, "is of the older format 1"},
        {"empty", [](testing::TempDir& d) { d.WriteBytes("kiv.d8a", {}); }, "is empty"},
        {"short",
         [](testing::TempDir& d) {
             d.WriteBytes("kiv.d8a", {'7', 0, 0});
         },
         "is too short"},
        {"short header",
         [](testing::TempDir& d) {
             // 50 bytes is less than the 61 of a full header.
             std::vector<unsigned char> header(50, 0);
             header[0] = '7';
             d.WriteBytes("kiv.d8a", header);
         },
         "is too short"},
        {"foreign", [&](testing::TempDir& d) { d.WriteBytes("kiv.d8a", foreign); }, "is no event file of Kiv's"},
        {"FIFO", [](testing::TempDir& d) { mkfifo(d.File("kiv.d8a").c_str(), 0600); }, "cannot be read"},
        {"folder", [](testing::TempDir& d) { std::filesystem::create_directory(d.File("kiv.d8a")); }, "cannot be read"},
    };
    // A calendar that can be read, so that import has nothing but the event file to fail on.
    dir.WriteText("cal.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
    for (const Case& c : cases) {
        for (const char* verb :
             {"due", "list", "find x", "add --notice x", "delete 1 --yes", "import cal.ics", "export -", "convert"}) {
            if (std::string(c.name) == "old format" && std::string(verb) == "convert") continue;  // its work
            SCOPED_TRACE(std::string(c.name) + ", kiv " + verb);
            // remove_all takes away whatever the case before left under this name, be it a file, a
            // FIFO or a folder.
            std::filesystem::remove_all(dir.File("kiv.d8a"));
            c.make(dir);
            // Reading a FIFO back would block and a folder has no bytes, so the comparison is made
            // for regular files.
            bool regular = std::filesystem::is_regular_file(dir.File("kiv.d8a"));
            std::vector<unsigned char> before = regular ? dir.ReadBytes("kiv.d8a") : std::vector<unsigned char>{};
            KivRun run = Kiv(verb);
            EXPECT_EQ(run.code, 1);
            EXPECT_NE(run.err.find("kiv.d8a in " + dir.path().string() + " " + c.reason), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
            if (regular) {
                EXPECT_EQ(dir.ReadBytes("kiv.d8a"), before);
            }
            // The old-event file is not made either: the event file is checked before missing
            // record files are added.
            EXPECT_FALSE(std::filesystem::exists(dir.File("kiv.sav")));
        }
    }
    std::filesystem::remove_all(dir.File("kiv.d8a"));
    // For an old format the message also has to name the way out. A header alone is enough to be
    // recognized.
    dir.WriteBytes("kiv.d8a", oldFormat);
    EXPECT_NE(Kiv("add --notice x").err.find("convert it with 'kiv convert'"), std::string::npos);
}

// A file its user may not read: refused like the others. Root reads every file, so as root
// the run takes the rights of the user nobody.
TEST_F(Verbs, EveryVerbRefusesAnEventFileItMayNotRead) {
    std::string asUser;
    if (geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "setpriv (util-linux) is missing";
        // Passed as the env words of Kiv, this lands after the settings, so env starts setpriv and
        // setpriv starts kiv with the lowered rights. The output files are still opened by the
        // shell, with the rights of the test.
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        // The other user must be able to enter the folder; otherwise the refusal would come from
        // the folder and not from the file's own mode.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    }
    WriteFiles({Event("Dentist", 3, 14, 0)});
    const std::vector<unsigned char> before = dir.ReadBytes("kiv.d8a");
    std::filesystem::permissions(dir.File("kiv.d8a"), std::filesystem::perms::none);
    for (const char* verb : {"due", "list", "find x", "add --notice x", "delete 1 --yes", "export -"}) {
        KivRun run = Kiv(verb, asUser);
        EXPECT_EQ(run.code, 1) << verb;
        EXPECT_NE(run.err.find("kiv.d8a in " + dir.path().string() + " cannot be read"), std::string::npos)
            << verb << ": " << run.err;
    }
    // A test that does not run as root needs the read right back before it can compare the bytes.
    std::filesystem::permissions(dir.File("kiv.d8a"), std::filesystem::perms::owner_read);
    EXPECT_EQ(dir.ReadBytes("kiv.d8a"), before);
}

// kiv convert converts as the start does; after it every verb takes the files.
TEST_F(Verbs, ConvertTurnsAnOldFormatIntoTheCurrentOne) {
    // The old file is the header and one event of 55 bytes each, 110 bytes in all; converted it is
    // two records of 61, so 122.
    std::vector<unsigned char> old(55 * 2, 0);
    old[0] = '1';
    std::copy_n("Old one", 7, old.begin() + 55);
    dir.WriteBytes("kiv.d8a", old);
    // The old-event file is in the current format from the start, so the report names the event
    // file alone.
    dir.WriteBytes("kiv.sav", testing::EventFileBytes({}));
    dir.WriteText("kiv.ini", "[kiv]\n");
    KivRun convert = Kiv("convert");
    EXPECT_EQ(convert.code, 0) << convert.err;
    EXPECT_EQ(convert.out, "Converted kiv.d8a in " + dir.path().string() + " from format 1\n");
    EXPECT_EQ(dir.ReadBytes("kiv.d8a").size(), 2 * kEventRecordSize);
    EXPECT_EQ(Kiv("list").code, 0);
    // A second convert has no work left. It says so on the error output but still exits 0, so
    // repeating it does no harm.
    KivRun again = Kiv("convert");
    EXPECT_EQ(again.code, 0);
    EXPECT_NE(again.err.find("nothing to convert"), std::string::npos);
    // An empty file has no format to convert from and is refused by convert as by the other verbs.
    dir.WriteBytes("kiv.d8a", {});
    EXPECT_EQ(Kiv("convert").code, 1);
}

// ---- find, list's narrowing and delete ----------------------------------------------------------

TEST_F(Verbs, ListNarrowsToAMonthOrAText) {
    WriteFiles({Event("Pay the RENT", 0, 1, 0), Event("Dentist", 3, 14, 0), Event("March rent", 3, 0, 0),
                Event("Rent review", 4, 2, 2027)});
    // Joins the record numbers of the listed lines. The number is right-aligned in four columns,
    // so column 3 holds it as long as it has one digit; more than nine events would need another
    // way.
    auto records = [](const std::string& out) {
        std::string numbers;
        for (const std::string& line : Lines(out)) numbers += line.substr(3, 1);
        return numbers;
    };
    // The month search's rule: that month only, not the events of every month.
    EXPECT_EQ(records(Kiv("list --month 3").out), "23");
    EXPECT_EQ(records(Kiv("list --search rent").out), "134");
    // Both conditions must hold: the month leaves records 2 and 3, the text 1, 3 and 4, and
    // together they leave 3.
    EXPECT_EQ(records(Kiv("list --month 3 --search RENT").out), "3");
    EXPECT_EQ(records(Kiv("find Rent").out), "134");
    EXPECT_EQ(Kiv("find rent --json").out, Kiv("list --search rent --json").out);
    EXPECT_EQ(Kiv("find nothing-like-it").out, "");
    EXPECT_EQ(Kiv("list --month 13").code, 2);
    EXPECT_EQ(Kiv("find").code, 2);
}

TEST_F(Verbs, DeleteFreesTheRecordShownAndOnlyThatOne) {
    WriteFiles({Event("Dentist", 3, 14, 0), Event("Rent", 0, 1, 0), Event("Xmas", 12, 25, 0)});
    // Kept to show after the unasked run and the refusals that not one byte has moved.
    const std::vector<unsigned char> before = dir.ReadBytes("kiv.d8a");
    // Without a terminal it needs --yes; the line is shown all the same.
    KivRun unasked = Kiv("delete 2");
    // Standard input is /dev/null in these runs, so there is nobody to ask and the command line is
    // at fault for lacking --yes.
    EXPECT_EQ(unasked.code, 2);
    EXPECT_EQ(unasked.err,
              "   2  ?\?\?\?-?\?-01  early  0  Rent\n"
              "kiv delete: there is no terminal to ask on: add --yes to delete it\n");
    // A notice the record no longer holds, a free or missing record: exit 1, nothing written.
    struct Refusal {
        const char* arguments;
        int code;
        const char* error;
    };
    // The file has three records, so 4 is the first number past its end. 0 is the place of the
    // header and counts as no number at all, a wrong command line (2) and not a missing record
    // (1).
    const Refusal refusals[] = {
        {"2 --yes --expect-notice Dentist", 1, "record 2 holds \"Rent\", not \"Dentist\": nothing was deleted"},
        {"4 --yes", 1, "there is no record 4 in kiv.d8a in "},
        {"0 --yes", 2, "'0' is no record number"},
        {"two --yes", 2, "'two' is no record number"},
        {"--yes", 2, "name one record number"},
    };
    for (const Refusal& r : refusals) {
        KivRun run = Kiv(std::string("delete ") + r.arguments);
        EXPECT_EQ(run.code, r.code) << r.arguments;
        EXPECT_NE(run.err.find(r.error), std::string::npos) << r.arguments << ": " << run.err;
    }
    EXPECT_EQ(dir.ReadBytes("kiv.d8a"), before);

    KivRun only = Kiv("delete 2 --yes --expect-notice Rent");
    EXPECT_EQ(only.code, 0) << only.err;
    EXPECT_EQ(only.out, "Deleted:    2  ?\?\?\?-?\?-01  early  0  Rent\n");
    std::vector<EventRecord> after = Records("kiv.d8a");
    // The freed record keeps its place and the file its length, so Xmas is still record 3 when it
    // is deleted below.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], Event("Dentist", 3, 14, 0));
    EXPECT_EQ(after[1].inUse, 0);
    EXPECT_EQ(after[2], Event("Xmas", 12, 25, 0));
    // Without --save the deleted event is not kept in the old-event file; the later delete with
    // --save puts Xmas there.
    EXPECT_TRUE(Records("kiv.sav").empty());
    KivRun free = Kiv("delete 2 --yes");
    EXPECT_EQ(free.code, 1);
    EXPECT_NE(free.err.find("record 2 of kiv.d8a in " + dir.path().string() + " is free"), std::string::npos);

    EXPECT_EQ(Kiv("delete 3 --yes --save").code, 0);
    EXPECT_EQ(Records("kiv.sav"), (std::vector<EventRecord>{Event("Xmas", 12, 25, 0)}));
    EXPECT_EQ(Records("kiv.d8a")[2].inUse, 0);
}

// On a terminal delete asks, and deletes only on a yes.
TEST_F(Verbs, DeleteOnATerminalAsksFirst) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script (util-linux) is not installed";
    WriteFiles({Event("Dentist", 3, 14, 0), Event("Rent", 0, 1, 0)});
    // script runs the command on a pseudo-terminal, and the answer from printf reaches it as if
    // typed. Kiv cannot be used for this because it takes the input from /dev/null. The paths are
    // quoted for the inner shell and the whole inner command once more for the outer one.
    auto onTerminal = [&](const std::string& answer) {
        std::string inner = "env KIV_DATA_DIR=" + Quote(dir.path().string()) +
                            " KIV_INI=" + Quote(dir.File("kiv.ini")) + " HOME=" + Quote(dir.File("home")) + " " +
                            Quote(std::string(KIV_BINARY_DIR) + "/kiv") + " delete 1";
        std::string command = "printf " + Quote(answer + "\n") + " | script -qec " + Quote(inner) + " /dev/null > " +
                              Quote(dir.File("terminal.txt")) + " 2>&1";
        std::system(command.c_str());
        return dir.ReadText("terminal.txt");
    };
    EXPECT_NE(onTerminal("n").find("Delete it? [y/N]"), std::string::npos);
    // After "n" the record is as it was, which is also what the second run needs to delete it.
    EXPECT_EQ(Records("kiv.d8a").front(), Event("Dentist", 3, 14, 0));
    EXPECT_NE(onTerminal("y").find("Deleted:"), std::string::npos);
    EXPECT_EQ(Records("kiv.d8a").front().inUse, 0);
}

TEST_F(Verbs, EveryVerbHasItsHelp) {
    // The verbs are read from --help itself, so a new verb is covered without a change here.
    std::vector<std::string> usage = Lines(Kiv("--help").out);
    auto verbs = std::find_if(usage.begin(), usage.end(), [](const std::string& l) { return l.rfind("Verbs", 0) == 0; });
    // The loop starts one line after this one, so it must not go on from the end of the list.
    ASSERT_NE(verbs, usage.end());
    int checked = 0;
    for (auto line = verbs + 1; line != usage.end() && !line->empty(); ++line) {
        // A verb's line is two blanks and a small letter; a line indented further has a blank in
        // that place and is passed over. The length is tested first, before the third character is
        // read.
        if (line->size() < 3 || line->compare(0, 2, "  ") != 0 || (*line)[2] < 'a' || (*line)[2] > 'z') continue;
        std::string verb = line->substr(2, line->find(' ', 2) - 2);
        ++checked;
        KivRun help = Kiv(verb + " --help");
        EXPECT_EQ(help.code, 0) << verb;
        EXPECT_EQ(help.out.rfind("Usage: kiv [--data-dir=DIR] " + verb + " ", 0), 0u) << verb << ": " << help.out;
        EXPECT_NE(help.out.find("Exit status is 0"), std::string::npos) << verb;
    }
    // Should the layout of the help change and the loop find no verbs, the test would pass without
    // having checked anything; this count prevents that.
    EXPECT_GE(checked, 7);
}

// ---- export and import -------------------------------------------------------------------------

TEST_F(Verbs, ExportThenImportIntoAnEmptyFolderGivesTheSameEventsInTheSameOrder) {
    std::vector<EventRecord> events = MixedEvents();
    // The remainders spread categories 0 to 10 and priorities 0 to 5 over the events, so a field
    // that export or import loses shows up in the comparison. Event 12 gets category 1 and
    // priority 0.
    for (std::size_t i = 0; i < events.size(); ++i) {
        events[i].category = static_cast<std::uint16_t>(i % 11);
        events[i].priority = static_cast<std::int16_t>(i % 6);
    }
    // The records are compared by position at the end, so the import must keep the order of the
    // calendar.
    WriteFiles(events, "SaveEventOrder=Yes\n");
    KivRun exported = Kiv("export events.ics");
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.err, "Exported 13 of 13 events\n");

    testing::TempDir other;
    // Moving the calendar away from the data folder lets the later import show which folder its
    // relative name is read from.
    std::filesystem::rename(dir.File("events.ics"), other.File("events.ics"));
    WriteFiles({}, "SaveEventOrder=Yes\n");
    KivRun dry = Kiv("import " + Quote(other.File("events.ics")) + " --dry-run");
    EXPECT_EQ(dry.err, "Imported 13, changed 0, skipped 0 (dry run: nothing was written)\n");
    EXPECT_TRUE(Records("kiv.d8a").empty());
    // A calendar named relative to where the command is given, the events in the data folder.
    KivRun imported = Kiv("--data-dir=" + Quote(dir.path().string()) + " import events.ics", "", other.path().string());
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(Records("kiv.d8a"), events);
    // Importing the same calendar again finds its events present and skips the 13, so the file
    // does not grow.
    KivRun again = Kiv("import " + Quote(other.File("events.ics")));
    EXPECT_NE(again.err.find("Imported 0, changed 0, skipped 13"), std::string::npos) << again.err;
    EXPECT_EQ(Records("kiv.d8a").size(), events.size());
}

// A second parser reads the export as a calendar: Python's icalendar, where it is installed.
TEST_F(Verbs, TheExportIsReadByASecondParser) {
    if (std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-icalendar is not installed";
    WriteFiles(MixedEvents());
    ASSERT_EQ(Kiv("export events.ics").code, 0);
    // A failed assert ends Python with a code other than 0, which the test sees. The path goes in
    // as an argument and not as part of the Python text, so its characters need no escaping there.
    std::string check =
        "/usr/bin/python3 -c \"import sys, icalendar; c = icalendar.Calendar.from_ical(open(sys.argv[1], "
        "'rb').read()); e = c.walk('VEVENT'); assert len(e) == 13, len(e); "
        "assert all(x.get('UID') and x.get('DTSTAMP') for x in e)\" " +
        Quote(dir.File("events.ics"));
    EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(Verbs, CalendarsOfOtherProgramsComeInWithAReportOfEveryChange) {
    WriteFiles({}, "SaveEventOrder=Yes\n");
    KivRun calcurse = Kiv("import " + Quote(std::string(KIV_SOURCE_DIR) + "/tests/cli/fixtures/calcurse-export.ics"));
    EXPECT_EQ(calcurse.code, 0);
    // Three events came in as they were and get no line. Team standup and Conference in Lyon have
    // two lines but count once, which makes four changed, and the two to-dos are skipped. The
    // times are local time, which is UTC here.
    EXPECT_EQ(Lines(calcurse.err),
              (std::vector<std::string>{
                  "kiv import: \"Festival week\": changed: a rule Kiv has no form for (FREQ=DAILY;UNTIL=20270605); only "
                  "its first date 2027-06-01 was kept",
                  "kiv import: \"Team standup\": changed: its time of day was dropped: kept as 2027-04-06, from 08:00 "
                  "local time",
                  "kiv import: \"Team standup\": changed: a rule Kiv has no form for (FREQ=WEEKLY); only its first date "
                  "2027-04-06 was kept",
                  "kiv import: \"Dentist appointment\": changed: its time of day was dropped: kept as 2027-01-12, from "
                  "09:30 local time",
                  "kiv import: \"Conference in Lyon\": changed: its time of day was dropped: kept as 2027-02-03, from "
                  "14:00 local time",
                  "kiv import: \"Conference in Lyon\": changed: it lasts until 2027-02-05; only its first day was kept",
                  "kiv import: \"Renew passport\": skipped: a to-do has no form in Kiv",
                  "kiv import: \"Buy a new lamp\": skipped: a to-do has no form in Kiv",
                  "Imported 3, changed 4, skipped 2",
              }));
    std::vector<EventRecord> events = Records("kiv.d8a");
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0], Event("Pay the rent", 0, 31, 0));
    EXPECT_EQ(events[1], Event("Anniversary", 3, 15, 0));

    KivRun hand = Kiv("import " + Quote(std::string(KIV_SOURCE_DIR) + "/tests/cli/fixtures/hand-made.ics"));
    // The report names an event by the text that is kept, already cut to 42 characters in the
    // quarterly report. The Greek word is counted as 6 characters although it takes 12 bytes of
    // UTF-8.
    EXPECT_EQ(Lines(hand.err),
              (std::vector<std::string>{
                  "kiv import: \"Bins out\": changed: a rule Kiv has no form for (FREQ=WEEKLY;BYDAY=MO); only its "
                  "first date 2027-01-04 was kept",
                  "kiv import: \"Choir practice\": changed: its time of day was dropped: kept as 2027-02-10, from 17:30 "
                  "local time",
                  "kiv import: \"Holiday by the sea\": changed: it lasts until 2027-07-25; only its first day was kept",
                  "kiv import: \"Send the quarterly report to the accountan\": changed: its text was cut to 42 "
                  "characters",
                  "kiv import: \"\xce\x93\xce\xb9\xce\xbf\xcf\x81\xcf\x84\xce\xae name day\": changed: 6 character(s) "
                  "Kiv cannot hold were left out of its text",
                  "Imported 0, changed 5, skipped 0",
              }));
}

// ---- Calendars in and out: what is on the disk, and what is said ------------------------------

// A calendar of count all-day events, "Event 1" on 2026-01-01 and so on, one a day.
std::string CalendarOf(int count) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n";
    for (int i = 1; i <= count; ++i) {
        // Days stop at 28, so they exist in every month, and a year takes 12 x 28 = 336 events.
        // Number 1 falls on 2026-01-02, number 28 on 2026-02-01 and number 336 on 2027-01-01; no
        // date comes twice.
        int month = 1 + (i / 28) % 12, day = 1 + i % 28, year = 2026 + i / 336;
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
        text += "BEGIN:VEVENT\r\nUID:event-" + std::to_string(i) + "@test\r\nDTSTAMP:20260101T000000Z\r\n" +
                "DTSTART;VALUE=DATE:" + date + "\r\nSUMMARY:Event " + std::to_string(i) + "\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

class CalendarVerbs : public Verbs {
public:
    // Ends in a blank so that a verb can follow directly.
    std::string Data() { return "--data-dir=" + Quote(dir.path().string()) + " "; }
    // The notices of the event file, each as often as it is there.
    std::multiset<std::string> Notices() {
        // A set would hide an event written twice; the multiset makes it differ from the expected
        // one.
        std::multiset<std::string> notices;
        for (const EventRecord& e : Records("kiv.d8a")) notices.insert(e.notice);
        return notices;
    }
    // Returns the command as text without running it, so a test can put it in the background or
    // kill it. It has no redirections and no change of folder: the data folder is named, and a
    // relative calendar name depends on where the caller runs it.
    std::string Shell(const std::string& arguments) {
        return "env KIV_INI=" + Quote(dir.File("kiv.ini")) + " HOME=" + Quote(dir.path().string()) +
               " XDG_CONFIG_HOME=" + Quote(dir.File("config")) + " TZ=UTC " +
               Quote(std::string(KIV_BINARY_DIR) + "/kiv") + " " + Data() + arguments;
    }
};

TEST_F(CalendarVerbs, ExportNeverReplacesOneOfKivsOwnFilesHoweverItIsNamed) {
    WriteFiles(MixedEvents());
    // These files are plain text here, because the refusal goes by their names and not by what
    // they hold.
    for (const char* own : {"kiv.tic", "kiv.cot", "kiv.cli", "C12.clm"}) dir.WriteText(own, "own file");
    // The folder has to exist for the path through ./sub/../ to lead anywhere.
    std::filesystem::create_directory(dir.File("sub"));
    const std::string names[] = {"kiv.d8a", "kiv.sav", "kiv.tic", "kiv.cot",           "kiv.cli",
                                 "kiv.ini", "C12.clm", "kiv.lck", dir.File("kiv.d8a"), "./sub/../kiv.sav"};
    for (const std::string& name : names) {
        // For a name without a slash rfind gives npos, and npos + 1 wraps round to 0, so the whole
        // name is taken.
        std::string file = name.substr(name.rfind('/') + 1);
        // A name such as kiv.lck is refused whether or not the file is there yet; its bytes are
        // compared only if it is.
        bool there = std::filesystem::exists(dir.File(file));
        std::vector<unsigned char> before = there ? dir.ReadBytes(file) : std::vector<unsigned char>{};
        KivRun run = Kiv(Data() + "export " + Quote(name));
        EXPECT_EQ(run.code, 2) << name;
        EXPECT_EQ(run.err, "kiv export: refusing to overwrite Kiv's own file " + name + "\n");
        if (there) {
            EXPECT_EQ(dir.ReadBytes(file), before) << name;
        }
    }
    // Named from a folder below the data folder, as ../kiv.d8a.
    KivRun below = Kiv(Data() + "export --old ../kiv.sav", "", dir.File("sub"));
    EXPECT_EQ(below.code, 2) << below.err;
    EXPECT_EQ(Records("kiv.d8a"), MixedEvents());
}

TEST_F(CalendarVerbs, ExportReplacesASymbolicLinkItselfAndWritesAFifoAndALeftoverIsRemoved) {
    WriteFiles(MixedEvents());
    dir.WriteText("elsewhere.txt", "not a calendar");
    std::filesystem::create_symlink(dir.File("elsewhere.txt"), dir.File("link.ics"));
    // A link with an ordinary name that points at the event file. Writing through it would destroy
    // the events; replacing the link does not touch them.
    std::filesystem::create_symlink(dir.File("kiv.d8a"), dir.File("to-events.ics"));
    for (const char* link : {"link.ics", "to-events.ics"}) {
        KivRun run = Kiv(Data() + "export " + link);
        EXPECT_EQ(run.code, 0) << run.err;
        // symlink_status looks at the name itself. The plain test would follow a link and call it
        // a regular file even if the export had gone through it.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.File(link)))) << link;
        EXPECT_EQ(dir.ReadText(link).rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << link;
    }
    EXPECT_EQ(dir.ReadText("elsewhere.txt"), "not a calendar");
    EXPECT_EQ(Records("kiv.d8a"), MixedEvents());

    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    // The reader goes to the background first, because opening a FIFO for writing waits for one.
    // The export's code is saved before wait, which sets $? anew, and is handed on as the shell's
    // own.
    std::string read = "cat " + Quote(dir.File("pipe")) + " > " + Quote(dir.File("from-pipe.ics")) + " & " +
                       Shell("export " + Quote(dir.File("pipe"))) + " 2>/dev/null; status=$?; wait; exit $status";
    EXPECT_EQ(std::system(read.c_str()), 0);
    // The pipe must have been written into, not replaced by a file as the links above were.
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe")));
    std::string piped = dir.ReadText("from-pipe.ics");
    EXPECT_EQ(piped.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    // The closing line is 13 characters and a line end of two, 15 in all; finding it last shows
    // that the stream arrived complete.
    EXPECT_EQ(piped.substr(piped.size() - 15), "END:VCALENDAR\r\n");
    std::size_t events = 0;
    for (std::size_t at = piped.find("BEGIN:VEVENT"); at != std::string::npos; at = piped.find("BEGIN:VEVENT", at + 1))
        ++events;
    EXPECT_EQ(events, MixedEvents().size());

    // A killed export's temporary file (its process gone) is removed by the next export there;
    // one of a running process is left alone.
    dir.WriteText(".kiv-export-999999999.tmp", "left over");
    // The file's name carries a process number. The parent of this test is sure to be running
    // while the test waits on it, whereas 999999999 lies above the highest number Linux gives out.
    std::string running = ".kiv-export-" + std::to_string(getppid()) + ".tmp";
    dir.WriteText(running, "in use");
    EXPECT_EQ(Kiv(Data() + "export out.ics").code, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File(".kiv-export-999999999.tmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.File(running)));
}

TEST_F(CalendarVerbs, ImportTellsWhatReachedTheDiskWhenTheEventFileCannotBeWritten) {
    WriteFiles({});
    dir.WriteText("one.ics", CalendarOf(1));
    // For an ordinary user the missing write right is enough to make the save fail.
    chmod(dir.File("kiv.d8a").c_str(), 0444);
    // Root writes to any file a mode forbids; an immutable file it cannot write either.
    bool immutable = geteuid() == 0;
    if (immutable && std::system(("chattr +i " + Quote(dir.File("kiv.d8a")) + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "running as root, and chattr cannot make a file immutable here";
    KivRun run = Kiv(Data() + "import one.ics");
    // Cleared before the checks, so that a failing one cannot leave behind a file that the
    // temporary folder's removal would stumble over.
    if (immutable) std::system(("chattr -i " + Quote(dir.File("kiv.d8a"))).c_str());
    EXPECT_EQ(run.code, 1);
    // The one event is counted as not added, rather than as imported or skipped, because nothing
    // of it reached the file.
    EXPECT_EQ(Lines(run.err), (std::vector<std::string>{"kiv import: not saved: kiv.d8a cannot be opened for writing",
                                                        "Imported 0, changed 0, skipped 0, not added 1"}));
    EXPECT_TRUE(Records("kiv.d8a").empty());
}

TEST_F(CalendarVerbs, ImportStopsAtTheLastRecordNumberTheListsShowAndDryRunSaysSoBeforehand) {
    std::vector<EventRecord> events(9990, Event("already", 1, 1, 2026));
    // Nine places are left between 9990 records and the limit of 9999, and this freed one, record
    // 101, makes ten. So ten of the twenty events below go in and ten do not.
    events[100].inUse = 0;  // one free record inside the file takes one more
    WriteFiles(events);
    dir.WriteText("twenty.ics", CalendarOf(20));
    const std::string full =
        "kiv import: the event file would hold more than 9999 events, the most its lists can number: 10 events ";
    KivRun dry = Kiv(Data() + "import twenty.ics --dry-run");
    // The dry run exits 1 like the real one, so a script learns of the full file before anything
    // is written.
    EXPECT_EQ(dry.code, 1);
    EXPECT_EQ(Lines(dry.err), (std::vector<std::string>{full + "would not be added",
                                                        "Imported 10, changed 0, skipped 0, not added 10 (dry run: "
                                                        "nothing was written)"}));
    KivRun run = Kiv(Data() + "import twenty.ics");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(Lines(run.err),
              (std::vector<std::string>{full + "were not added", "Imported 10, changed 0, skipped 0, not added 10"}));
    // 9999 records and the header make 10000 times the record size.
    EXPECT_EQ(std::filesystem::file_size(dir.File("kiv.d8a")), 10000u * kEventRecordSize);
    // The first event of the calendar took the free record before the file was made longer.
    EXPECT_EQ(Records("kiv.d8a")[100].notice, "Event 1");
}

TEST_F(CalendarVerbs, ALineOverAMegabyteIsRefusedWithTheFileAndTheLine) {
    WriteFiles({});
    dir.WriteText("long.ics", "BEGIN:VCALENDAR\r\nSUMMARY:" + std::string(10 << 20, 'x'));
    KivRun run = Kiv(Data() + "import long.ics");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "kiv import: long.ics: line 2 is longer than 1 MB\n");
}

TEST_F(CalendarVerbs, NoTextOfACalendarReachesTheTerminalAsAnEscapeSequence) {
    WriteFiles({});
    KivRun run = Kiv(Data() + "import " + Quote(std::string(KIV_SOURCE_DIR) + "/tests/ical/fixtures/control-bytes.ics"));
    EXPECT_EQ(run.code, 0) << run.err;
    // A record with control bytes from elsewhere is shown without them too.
    std::vector<EventRecord> events = Records("kiv.d8a");
    // Holds an escape byte and a bell, as a terminal's title sequence does. Its date is left open,
    // so due shows it on the day asked for below.
    events.push_back(Event("Old \x1b]0;x\x07 text", 0, 0, 0));
    WriteFiles(events);
    std::string shown = run.err + Kiv(Data() + "list").out + Kiv(Data() + "due --date 2026-09-01").out;
    // Where char is signed the bytes of UTF-8 text are negative; the test for c >= 0 keeps them
    // from counting as control characters.
    for (char c : shown) EXPECT_FALSE((c >= 0 && c < 0x20 && c != '\n') || c == 0x7f) << static_cast<int>(c);
    // These two bytes are U+009B in UTF-8, a control character that a terminal may take for the
    // start of an escape sequence, and the loop above does not catch it.
    EXPECT_EQ(shown.find("\xc2\x9b"), std::string::npos);
    // A control byte is shown as a blank, which next to the blank already there gives two in a row
    // on both sides.
    EXPECT_NE(shown.find("Old  ]0;x  text"), std::string::npos) << shown;
}

// Two imports of one calendar at the same moment: the second finds what the first added.
TEST_F(CalendarVerbs, TwoImportsOfOneCalendarAtOnceAddEveryEventOnce) {
    dir.WriteText("three-hundred.ics", CalendarOf(300));
    std::multiset<std::string> once;
    for (int i = 1; i <= 300; ++i) once.insert("Event " + std::to_string(i));
    for (int round = 0; round < 5; ++round) {
        // The rounds alternate between both settings of SaveEventOrder, so both ways of placing a
        // record are tried with two writers.
        WriteFiles({}, round % 2 ? "SaveEventOrder=Yes\n" : "");
        std::string one = Shell("import three-hundred.ics") + " 2>" + Quote(dir.File("one.err"));
        std::string two = Shell("import three-hundred.ics") + " 2>" + Quote(dir.File("two.err"));
        // Both imports run in the background of one shell, and a bare wait returns 0 whatever they
        // did. The assertion therefore shows just that the shell ran; the reports tell how the
        // imports ended.
        std::string both = "cd " + Quote(dir.path().string()) + " && (" + one + " & " + two + " & wait)";
        ASSERT_EQ(std::system(both.c_str()), 0);
        EXPECT_EQ(Notices(), once) << "round " << round;
        std::string reports = dir.ReadText("one.err") + dir.ReadText("two.err");
        // Which import comes first is open, so the two reports are searched together. One must
        // have added the 300 and the other have found them; a split such as 200 and 100 would mean
        // that they had run into each other.
        EXPECT_NE(reports.find("Imported 300, changed 0, skipped 0"), std::string::npos) << reports;
        EXPECT_NE(reports.find("Imported 0, changed 0, skipped 300"), std::string::npos) << reports;
    }
}

// An import killed at any moment leaves whole records, and the next import adds what is missing.
TEST_F(CalendarVerbs, AnImportKilledAnywhereLeavesAWholeFileThatTheNextImportCompletes) {
    dir.WriteText("big.ics", CalendarOf(9000));
    std::multiset<std::string> once;
    for (int i = 1; i <= 9000; ++i) once.insert("Event " + std::to_string(i));
    // Points spread over the whole run (about 0.1 s here: reading, then writing), the same every time.
    std::mt19937 points(18);
    for (int round = 0; round < 8; ++round) {
        // A delay near 0 may strike before anything is written, and a late one may find the import
        // finished; both have to pass the checks below.
        int delayMs = std::uniform_int_distribution<int>(0, 120)(points);
        WriteFiles({});
        // env replaces itself with kiv, so $! is the number of the importing process. The kill may
        // fail because the import is already done, which is no error. wait makes sure the process
        // is gone before the file is measured, and exit 0 hides the code a killed process leaves.
        std::string run = "cd " + Quote(dir.path().string()) + " && (" + Shell("import big.ics") +
                          " 2>/dev/null & pid=$!; sleep " + std::to_string(delayMs / 1000.0) +
                          "; kill -9 $pid 2>/dev/null; wait $pid; exit 0)";
        ASSERT_EQ(std::system(run.c_str()), 0);
        auto size = std::filesystem::file_size(dir.File("kiv.d8a"));
        // A remainder would mean a record written in part.
        EXPECT_EQ(size % kEventRecordSize, 0u) << "killed after " << delayMs << " ms";
        std::set<std::string> unique;
        // insert reports false for a notice that is already there, so an event written twice fails
        // here, before the next import could cover it up.
        for (const std::string& notice : Notices()) EXPECT_TRUE(unique.insert(notice).second) << notice;
        KivRun rest = Kiv(Data() + "import big.ics");
        EXPECT_EQ(rest.code, 0) << rest.err;
        // After the second import each of the 9000 events is there once: those saved before the
        // kill were found again and the missing ones added.
        EXPECT_EQ(Notices(), once) << "killed after " << delayMs << " ms";
    }
}

}  // namespace
}  // namespace kiv
