/*
 * Checks that the options survive the way between the "kiv" section of a profile and the
 * OptionsRecord in kiv.settings, in both directions and when writes fail. The fixture joins a
 * Program to an in-memory profile and a UI that records cursors and message boxes. Tables then
 * vary one key or field at a time: the load tests store text and look at a field, the save tests
 * set a field and look at the stored text. The weekend parser and formatter are also called on
 * their own, and a last test covers the first-run values, which change memory only.
 */
#include "settings/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/fake_ui.h"
#include "app/program.h"
#include "fake_profile.h"

namespace kiv {
namespace {

using testing::FakeProfile;
using testing::FakeUi;

// The order in which LoadOptions asks for the keys, compared as a whole with what the fake
// recorded: a key that is added, dropped, moved or read twice fails the test.
const std::vector<std::string> kReadOrder = {
    "Display",     "Notice",           "AskForMonth",        "AskForPrint", "SaveEventOrder", "MultiEvent", "Task",
    "ComputerLog", "AutoClientLogoff", "AutoComputerLogoff", "Search",      "SortByDate",     "Weekend"};
// The order in which SaveOptions writes, which differs from the order of reading. The rows of
// kFailureCases follow the same order, because the expected sequence of messages is built from
// them.
const std::vector<std::string> kWriteOrder = {"Display",          "Notice",      "SortByDate",  "Search",
                                              "MultiEvent",       "Task",        "ComputerLog", "AutoComputerLogoff",
                                              "AutoClientLogoff", "AskForMonth", "AskForPrint", "SaveEventOrder",
                                              "Weekend"};

// Each test gets its own profile, UI and Program, so stored values, failing keys and recorded
// calls do not carry over from one test or table row to the next.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() {
        kiv.platform.privateProfile = &profile;
        kiv.platform.ui = &ui;
    }
    // A reference to the live record, so that what a test assigns here is what SaveOptions will
    // write.
    OptionsRecord& options() { return kiv.settings.Options; }
    // The fake records a write before it decides whether to refuse it, so this lists the attempted
    // keys, failed ones included.
    std::vector<std::string> WrittenKeys() const {
        std::vector<std::string> keys;
        for (const auto& write : profile.writes) keys.push_back(write.first);
        return keys;
    }

    // The profile and the UI come before kiv, which holds pointers to them, and so are destroyed
    // after it.
    FakeProfile profile;
    FakeUi ui;
    Program kiv;
};

// Turns the flags into the indexes of the days that are set, Sunday being 0: {1, 0, 0, 0, 0, 0, 1}
// gives {0, 6}. Taking the array by reference keeps its length in the type, so an array of another
// size does not compile.
std::vector<int> WeekendDays(const std::int16_t (&flags)[7]) {
    std::vector<int> days;
    for (int day = 0; day < 7; ++day) {
        if (flags[day]) days.push_back(day);
    }
    return days;
}

// --- Loading ---

TEST_F(OptionsTest, MissingProfileGivesEveryDefaultReadingTheKeysInOrder) {
    // Start from the opposite of every default: the load must set every field.
    options().Display = CheckThenQuit;
    options().Notice = 0;
    options().AskForMonth = options().AskForPrint = options().SaveEventOrder = 1;
    options().MultiEvent = options().ComputerLog = options().AutoClientLogoff = 1;
    options().AutoComputerLogoff = options().Search = options().SortByDate = 1;
    options().Task = TaskJob;
    for (auto& flag : options().Weekend) flag = 1;

    LoadOptions(kiv);

    EXPECT_EQ(options().Display, Standard);
    EXPECT_EQ(options().Notice, 1);
    EXPECT_EQ(options().Task, TaskEvents);
    for (std::int16_t flag : {options().AskForMonth, options().AskForPrint, options().SaveEventOrder,
                              options().MultiEvent, options().ComputerLog, options().AutoClientLogoff,
                              options().AutoComputerLogoff, options().Search, options().SortByDate}) {
        EXPECT_EQ(flag, 0);
    }
    EXPECT_TRUE(WeekendDays(options().Weekend).empty());
    // A key is read even when it is missing, so the list is complete although the profile is
    // empty.
    EXPECT_EQ(profile.reads, kReadOrder);
    // The hourglass must be taken back before the load returns, and no other cursor may be shown
    // in between.
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Hourglass, CursorKind::Arrow}));
    EXPECT_TRUE(ui.messageBoxes.empty());
}

// The pointer to member lets one test body check whichever field a row names. The value is a
// std::string, not a char pointer, so that it can hold a zero byte and the text after it.
struct ReadCase {
    const char* name;
    const char* key;
    std::string value;
    std::int16_t OptionsRecord::*field;
    std::int16_t expected;
};

// Joins the fixture to the table, so each row runs as a test of its own with a single key in the
// profile.
class OptionsReadTest : public OptionsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(OptionsReadTest, ValueGivesField) {
    const ReadCase& c = GetParam();
    profile.Set("kiv", c.key, c.value);
    LoadOptions(kiv);
    EXPECT_EQ(options().*c.field, c.expected);
}

// These two must stay above kReadCases: objects in one source file are initialized in the order of
// their definition, and the table copies them.
const std::string kLong(1000, 'Y');
const std::string kGarbage("\x01\xff\x7f\x80\x1b\xfe", 6);

// Values are matched whole and with regard to case, and anything unknown gives the default. For
// Notice that is 1, so only "NoNotice" turns it off. The three log and logoff keys accept both
// YouBetcha and Yes as on, while the plain switches accept Yes alone: SaveEventOrder with
// YouBetcha stays 0.
const ReadCase kReadCases[] = {
    {"Display_CheckThenQuit", "Display", "CheckThenQuit", &OptionsRecord::Display, CheckThenQuit},
    {"Display_Minimized", "Display", "Minimized", &OptionsRecord::Display, Minimized},
    {"Display_Standard", "Display", "Standard", &OptionsRecord::Display, Standard},
    {"Display_lower_case", "Display", "minimized", &OptionsRecord::Display, Standard},
    {"Display_empty", "Display", "", &OptionsRecord::Display, Standard},
    {"Display_garbage", "Display", kGarbage, &OptionsRecord::Display, Standard},
    {"Notice_NoNotice", "Notice", "NoNotice", &OptionsRecord::Notice, 0},
    {"Notice_HasNotice", "Notice", "HasNotice", &OptionsRecord::Notice, 1},
    {"Notice_lower_case", "Notice", "nonotice", &OptionsRecord::Notice, 1},
    {"Notice_empty", "Notice", "", &OptionsRecord::Notice, 1},
    {"AskForMonth_Yes", "AskForMonth", "Yes", &OptionsRecord::AskForMonth, 1},
    {"AskForMonth_No", "AskForMonth", "No", &OptionsRecord::AskForMonth, 0},
    {"AskForPrint_Yes", "AskForPrint", "Yes", &OptionsRecord::AskForPrint, 1},
    {"AskForPrint_yes_lower_case", "AskForPrint", "yes", &OptionsRecord::AskForPrint, 0},
    {"AskForPrint_YES", "AskForPrint", "YES", &OptionsRecord::AskForPrint, 0},
    {"SaveEventOrder_Yes", "SaveEventOrder", "Yes", &OptionsRecord::SaveEventOrder, 1},
    {"SaveEventOrder_YouBetcha", "SaveEventOrder", "YouBetcha", &OptionsRecord::SaveEventOrder, 0},
    {"MultiEvent_Yes", "MultiEvent", "Yes", &OptionsRecord::MultiEvent, 1},
    {"MultiEvent_Yess", "MultiEvent", "Yess", &OptionsRecord::MultiEvent, 0},
    {"Search_Yes", "Search", "Yes", &OptionsRecord::Search, 1},
    {"Search_No", "Search", "No", &OptionsRecord::Search, 0},
    {"SortByDate_Yes", "SortByDate", "Yes", &OptionsRecord::SortByDate, 1},
    {"SortByDate_garbage", "SortByDate", kGarbage, &OptionsRecord::SortByDate, 0},
    {"Task_Job", "Task", "Job", &OptionsRecord::Task, TaskJob},
    {"Task_Kiv", "Task", "Kiv", &OptionsRecord::Task, TaskEvents},
    {"Task_kiv_lower_case", "Task", "kiv", &OptionsRecord::Task, TaskEvents},
    {"Task_job_lower_case", "Task", "job", &OptionsRecord::Task, TaskEvents},
    {"Task_Jobs", "Task", "Jobs", &OptionsRecord::Task, TaskEvents},
    {"Task_other", "Task", "Calendar", &OptionsRecord::Task, TaskEvents},
    {"ComputerLog_YouBetcha", "ComputerLog", "YouBetcha", &OptionsRecord::ComputerLog, 1},
    {"ComputerLog_Yes", "ComputerLog", "Yes", &OptionsRecord::ComputerLog, 1},
    {"ComputerLog_yes_lower_case", "ComputerLog", "yes", &OptionsRecord::ComputerLog, 0},
    {"ComputerLog_NoWhy", "ComputerLog", "NoWhy", &OptionsRecord::ComputerLog, 0},
    {"AutoClientLogoff_YouBetcha", "AutoClientLogoff", "YouBetcha", &OptionsRecord::AutoClientLogoff, 1},
    {"AutoClientLogoff_Yes", "AutoClientLogoff", "Yes", &OptionsRecord::AutoClientLogoff, 1},
    {"AutoClientLogoff_youbetcha", "AutoClientLogoff", "youbetcha", &OptionsRecord::AutoClientLogoff, 0},
    {"AutoComputerLogoff_YouBetcha", "AutoComputerLogoff", "YouBetcha", &OptionsRecord::AutoComputerLogoff, 1},
    {"AutoComputerLogoff_Yes", "AutoComputerLogoff", "Yes", &OptionsRecord::AutoComputerLogoff, 1},
    {"AutoComputerLogoff_No", "AutoComputerLogoff", "No", &OptionsRecord::AutoComputerLogoff, 0},
    // Values are seen through a buffer of 30 bytes: a zero byte ends them, 29 characters fit.
    {"Search_Yes_then_zero_byte", "Search", std::string("Yes\0junk", 8), &OptionsRecord::Search, 1},
    {"Display_far_too_long", "Display", kLong, &OptionsRecord::Display, Standard},
    {"ComputerLog_YouBetcha_then_far_too_long", "ComputerLog", "YouBetcha" + kLong, &OptionsRecord::ComputerLog, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, OptionsReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTest, ComputerLogYesIsReadAsOnAndWrittenBackAsYouBetcha) {
    profile.Set("kiv", "ComputerLog", "Yes");
    LoadOptions(kiv);
    EXPECT_EQ(options().ComputerLog, 1);
    // The record keeps only on or off, not the spelling it was read from, so the save has a single
    // word for on.
    EXPECT_EQ(SaveOptions(kiv, kNoWindow), 1);
    EXPECT_EQ(profile.Get("kiv", "ComputerLog"), "YouBetcha");
}

TEST_F(OptionsTest, WeekendIsParsedFromTheProfileAndCutToTheBuffer) {
    // FR starts at the 30th character, beyond the buffer.
    profile.Set("kiv", "Weekend", "mo" + std::string(27, 'x') + "FR");
    // "mo" and 27 x make 29 characters, which is all that fits in 30 bytes with the closing zero.
    // The x are skipped, FR is cut away, and Monday remains.
    LoadOptions(kiv);
    EXPECT_EQ(WeekendDays(options().Weekend), (std::vector<int>{1}));
}

// --- Weekend ---

struct WeekendCase {
    const char* name;
    std::string value;
    std::vector<int> days;
};

// Calls the parser directly, without the profile's buffer, so its input is neither cut to 29
// characters nor ended at a zero byte.
class ParseWeekendTest : public ::testing::TestWithParam<WeekendCase> {};

TEST_P(ParseWeekendTest, ValueGivesDays) {
    std::int16_t flags[7] = {1, 1, 1, 1, 1, 1, 1};  // cleared first
    ParseWeekend(GetParam().value, flags);
    EXPECT_EQ(WeekendDays(flags), GetParam().days);
}

// The scan moves on by whole pairs of letters, even when a pair is no day. "SSU" uses up SS, and
// the U left over has no partner, so Sunday is not found. Characters that are not letters are
// passed over, a zero byte included: "SU\0SA" still gives Saturday.
const WeekendCase kWeekendCases[] = {
    {"empty", "", {}},
    {"sa_su_lower_case", "sa su", {0, 6}},
    {"MOTU_without_blanks", "MOTU", {1, 2}},
    {"TUE_WED", "TUE WED", {2, 3}},
    {"SSU_pair_SS_consumed", "SSU", {}},
    {"STU_pair_ST_consumed", "STU", {}},
    {"as_written", "SU MO TU WE TH FR SA ", {0, 1, 2, 3, 4, 5, 6}},
    {"leading_blanks", "   th", {4}},
    {"other_characters_skipped", "1SU;-FR", {0, 5}},
    {"repeated_day", "FRFR", {5}},
    {"letter_at_end_alone", "SU S", {0}},
    {"single_letter", "W", {}},
    {"binary_garbage", std::string("\xff\x01S\xffWE\x80", 7), {3}},
    {"zero_byte_inside", std::string("SU\0SA", 5), {0, 6}},
};

INSTANTIATE_TEST_SUITE_P(Values, ParseWeekendTest, ::testing::ValuesIn(kWeekendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each code is followed by a blank, the last one too, so two days make six characters. No days
// make an empty text.
TEST(FormatWeekendTest, WritesEachDaysCodeAndBlankSundayFirst) {
    struct Case {
        std::vector<int> days;
        std::string value;
    };
    const Case cases[] = {
        {{}, ""},
        {{0, 6}, "SU SA "},
        {{3}, "WE "},
        {{0, 1, 2, 3, 4, 5, 6}, "SU MO TU WE TH FR SA "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::int16_t flags[7] = {};
        for (int day : c.days) flags[day] = 1;
        EXPECT_EQ(FormatWeekend(flags), c.value);
    }
}

TEST(FormatWeekendTest, EveryCombinationParsesBackToItself) {
    // The 128 values of seven bits cover each set of days once, with bit n standing for day n: 65
    // is 64 + 1 and sets days 6 and 0.
    for (int bits = 0; bits < 128; ++bits) {
        std::int16_t flags[7];
        for (int day = 0; day < 7; ++day) flags[day] = (bits >> day) & 1;
        // Left uninitialized on purpose of the check: ParseWeekend has to write all seven flags,
        // the cleared ones as well.
        std::int16_t parsed[7];
        ParseWeekend(FormatWeekend(flags), parsed);
        for (int day = 0; day < 7; ++day) EXPECT_EQ(parsed[day], flags[day]) << "bits " << bits;
    }
}

// --- Saving ---

TEST_F(OptionsTest, DefaultsAreWrittenInOrderAndLastClientNumberIsLeftAlone) {
    // This key shares the section but is not an option. It is stored beforehand to show that a
    // save replaces single keys, not the section.
    profile.Set("kiv", "LastClientNumber", "12");
    // Nothing is loaded first, so the texts below are those of the values a new Program starts
    // with.
    EXPECT_EQ(SaveOptions(kiv, 7), 1);
    EXPECT_EQ(WrittenKeys(), kWriteOrder);
    const std::pair<const char*, const char*> expected[] = {{"Display", "Standard"},
                                                            {"Notice", "HasNotice"},
                                                            {"SortByDate", "No"},
                                                            {"Search", "No"},
                                                            {"MultiEvent", "No"},
                                                            {"Task", "Kiv"},
                                                            {"ComputerLog", "NoWhy"},
                                                            {"AutoComputerLogoff", "NoWhy"},
                                                            {"AutoClientLogoff", "NoWhy"},
                                                            {"AskForMonth", "No"},
                                                            {"AskForPrint", "No"},
                                                            {"SaveEventOrder", "No"},
                                                            {"Weekend", ""}};
    for (const auto& [key, value] : expected) EXPECT_EQ(profile.Get("kiv", key), value) << key;
    EXPECT_EQ(profile.Get("kiv", "LastClientNumber"), "12");
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Hourglass, CursorKind::Arrow}));
    EXPECT_TRUE(ui.messageBoxes.empty());
}

// The mirror of ReadCase: a number put into the field, and the text expected under the key.
struct WriteCase {
    const char* name;
    const char* key;
    std::int16_t OptionsRecord::*field;
    std::int16_t value;
    const char* written;
};

class OptionsWriteTest : public OptionsTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(OptionsWriteTest, FieldGivesValue) {
    const WriteCase& c = GetParam();
    options().*c.field = c.value;
    EXPECT_EQ(SaveOptions(kiv, kNoWindow), 1);
    EXPECT_EQ(profile.Get("kiv", c.key), c.written);
}

// Values out of range are written as well, each as the last choice of its key. Only 1 gives
// HasNotice, so a Notice of 2 becomes NoNotice; only 1 gives Kiv, so a Task of 0 becomes Job.
// Loading differs here: an unknown Task text is read as TaskEvents, not as TaskJob.
const WriteCase kWriteCases[] = {
    {"Display_0", "Display", &OptionsRecord::Display, 0, "CheckThenQuit"},
    {"Display_1", "Display", &OptionsRecord::Display, 1, "Minimized"},
    {"Display_2", "Display", &OptionsRecord::Display, 2, "Standard"},
    {"Display_out_of_range", "Display", &OptionsRecord::Display, 9, "Standard"},
    {"Notice_1", "Notice", &OptionsRecord::Notice, 1, "HasNotice"},
    {"Notice_0", "Notice", &OptionsRecord::Notice, 0, "NoNotice"},
    {"Notice_out_of_range", "Notice", &OptionsRecord::Notice, 2, "NoNotice"},
    {"Task_1", "Task", &OptionsRecord::Task, 1, "Kiv"},
    {"Task_2", "Task", &OptionsRecord::Task, 2, "Job"},
    {"Task_out_of_range", "Task", &OptionsRecord::Task, 0, "Job"},
    {"SortByDate_1", "SortByDate", &OptionsRecord::SortByDate, 1, "Yes"},
    {"Search_1", "Search", &OptionsRecord::Search, 1, "Yes"},
    {"MultiEvent_1", "MultiEvent", &OptionsRecord::MultiEvent, 1, "Yes"},
    {"AskForMonth_1", "AskForMonth", &OptionsRecord::AskForMonth, 1, "Yes"},
    {"AskForPrint_1", "AskForPrint", &OptionsRecord::AskForPrint, 1, "Yes"},
    {"SaveEventOrder_1", "SaveEventOrder", &OptionsRecord::SaveEventOrder, 1, "Yes"},
    {"ComputerLog_1", "ComputerLog", &OptionsRecord::ComputerLog, 1, "YouBetcha"},
    {"AutoComputerLogoff_1", "AutoComputerLogoff", &OptionsRecord::AutoComputerLogoff, 1, "YouBetcha"},
    {"AutoClientLogoff_1", "AutoClientLogoff", &OptionsRecord::AutoClientLogoff, 1, "YouBetcha"},
};

INSTANTIATE_TEST_SUITE_P(Keys, OptionsWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTest, SundayAndSaturdayAreWrittenAsSixCharacters) {
    options().Weekend[0] = options().Weekend[6] = 1;
    SaveOptions(kiv, kNoWindow);
    EXPECT_EQ(profile.Get("kiv", "Weekend"), "SU SA ");
}

struct FailureCase {
    const char* key;
    const char* message;
};

// One key is refused per row, which ties each message to its key and shows that a failure does not
// hold up the rest.
class SaveFailureTest : public OptionsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailureTest, KeyShowsItsMessageAndTheOthersAreStillWritten) {
    profile.FailWritesOf(GetParam().key);
    // The 7 is just a window number that can be recognized again as the owner of the message box.
    EXPECT_EQ(SaveOptions(kiv, 7), 0);

    // ASSERT ends the test here if no box was shown, since the next line takes the first element.
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    const testing::ShownMessageBox& box = ui.messageBoxes[0];
    EXPECT_EQ(box.owner, 7u);
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.caption, "Date Kiv");
    EXPECT_EQ(box.icon, MbIcon::Information);
    EXPECT_EQ(box.buttons, MbButtons::Ok);
    // The refused batch leaves no trace in the list, because the fake checks all keys before it
    // writes one. With Search failing, WriteStrings returns false at once, and the 13 single
    // attempts that follow are what is recorded.
    EXPECT_EQ(WrittenKeys(), kWriteOrder);
    for (const std::string& key : kWriteOrder) {
        // Compares two conditions: the key must be missing exactly when it is the one that fails,
        // so the other 12 must have been stored.
        EXPECT_EQ(profile.Get("kiv", key) == "<missing>", key == GetParam().key) << key;
    }
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Hourglass, CursorKind::Arrow}));
}

// Texts are compared to the last character, so the blank at the end of the Computer Log text
// counts. Task and AutoClientLogoff show the same text, so the message alone does not tell these
// two apart. Keep the rows in the order of kWriteOrder, on which the test of all failures relies.
const FailureCase kFailureCases[] = {
    {"Display", "Problems Saving Options Data"},           {"Notice", "Problems Saving Event Data"},
    {"SortByDate", "Problems Saving Sort Data"},           {"Search", "Problems Saving Search Data"},
    {"MultiEvent", "Problems Saving Multi-Event Data"},    {"Task", "Problems Saving Task Data"},
    {"ComputerLog", "Problems Saving Computer Log Data "}, {"AutoComputerLogoff", "Problems Saving Auto-Computer Data"},
    {"AutoClientLogoff", "Problems Saving Task Data"},     {"AskForMonth", "Problems Saving Month Display Data"},
    {"AskForPrint", "Problems Saving Print Request Data"}, {"SaveEventOrder", "Problems Saving Event Order Data"},
    {"Weekend", "Problems Saving Weekend Data"},
};

INSTANTIATE_TEST_SUITE_P(Keys, SaveFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(OptionsTest, EveryFailingKeyShowsItsMessageInWriteOrder) {
    for (const std::string& key : kWriteOrder) profile.FailWritesOf(key);
    // With every key refused, the save still goes through to the end and shows one box for each
    // key instead of stopping at the first.
    EXPECT_EQ(SaveOptions(kiv, 7), 0);
    std::vector<std::string> texts;
    for (const auto& box : ui.messageBoxes) texts.push_back(box.text);
    std::vector<std::string> expected;
    for (const FailureCase& c : kFailureCases) expected.push_back(c.message);
    EXPECT_EQ(texts, expected);
}

// A save is one write of every key, all or none; only a failed one is tried key by key.
TEST_F(OptionsTest, SaveWritesEveryKeyAtOnce) {
    EXPECT_EQ(SaveOptions(kiv, 7), 1);
    // The fake passes a batch on to WriteString key by key, so the keys appear in the list below
    // although there was one call. A second pass after a successful batch would list them twice.
    EXPECT_EQ(profile.batches, 1);
    EXPECT_EQ(WrittenKeys(), kWriteOrder);
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(OptionsTest, FailuresWithoutAWindowShowNothing) {
    for (const std::string& key : kWriteOrder) profile.FailWritesOf(key);
    // Without an owner window the messages are left out, but nothing else changes: the result is
    // still 0, each key is still tried, and the cursor still returns to the arrow.
    EXPECT_EQ(SaveOptions(kiv, kNoWindow), 0);
    EXPECT_TRUE(ui.messageBoxes.empty());
    EXPECT_EQ(WrittenKeys(), kWriteOrder);
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Hourglass, CursorKind::Arrow}));
}

// --- First run ---

TEST_F(OptionsTest, FirstRunValuesKeepTheOtherFields) {
    // Display, Notice, MultiEvent and Wednesday start from the opposite of the first-run values,
    // so leaving one alone would be noticed. Task and the switches after it get values that differ
    // from the defaults, so resetting them would be noticed too.
    options().Display = CheckThenQuit;
    options().Notice = 0;
    options().MultiEvent = 1;
    options().Weekend[3] = 1;
    options().Task = TaskJob;
    options().ComputerLog = options().AutoClientLogoff = options().AutoComputerLogoff = 1;
    options().SortByDate = options().AskForPrint = options().SaveEventOrder = 1;

    SetFirstRunOptions(kiv);

    EXPECT_EQ(options().Notice, 1);
    EXPECT_EQ(options().Display, Standard);
    EXPECT_EQ(options().Search, 1);
    EXPECT_EQ(options().AskForMonth, 1);
    EXPECT_EQ(options().MultiEvent, 0);
    // Wednesday is gone, so the weekend is replaced by Sunday and Saturday, not added to.
    EXPECT_EQ(WeekendDays(options().Weekend), (std::vector<int>{0, 6}));
    EXPECT_EQ(options().Task, TaskJob);
    for (std::int16_t flag : {options().ComputerLog, options().AutoClientLogoff, options().AutoComputerLogoff,
                              options().SortByDate, options().AskForPrint, options().SaveEventOrder}) {
        EXPECT_EQ(flag, 1);
    }
    // The first-run values reach the profile only through a later SaveOptions.
    EXPECT_TRUE(profile.writes.empty());
}

}  // namespace
}  // namespace kiv
