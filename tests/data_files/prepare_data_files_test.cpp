#include "app/data_file_setup.h"
#include "store/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "data_files_fixture.h"

namespace kiv::testing {
namespace {

const char* const kCreateQuestion = "Data File NOT Located. Create It ?";
const char* const kMustCreate = "Data/Option File MUST Be Created";

// The header of "kiv.d8a" and "kiv.sav", written out: "7", then zeros, year -1 at 47.
Bytes EventHeader() {
    Bytes b(61, 0);
    b[0] = '7';
    b[47] = 0xFF;
    b[48] = 0xFF;
    return b;
}

// ---- First start ------------------------------------------------------------------

TEST_F(DataFilesTest, FirstStartCreatesEveryFileAndSavesTheFirstRunOptions) {
    EXPECT_EQ(PrepareDataFiles(kiv, 7), 0);

    EXPECT_EQ(ui.beeps, 1);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    const ShownMessageBox& question = ui.messageBoxes[0];
    EXPECT_EQ(question.text, kCreateQuestion);
    EXPECT_EQ(question.caption, "Date Kiv");
    EXPECT_EQ(question.icon, MbIcon::Question);
    EXPECT_EQ(question.buttons, MbButtons::OkCancel);
    EXPECT_EQ(question.owner, 7u);

    EXPECT_EQ(FileNames(), (std::vector<std::string>{"kiv.cli", "kiv.cot", "kiv.d8a", "kiv.sav"}));
    EXPECT_EQ(ReadFile("kiv.d8a"), EventHeader());
    EXPECT_EQ(ReadFile("kiv.sav"), EventHeader());
    Bytes client(123, 0);
    client[0] = '7';
    EXPECT_EQ(ReadFile("kiv.cli"), client);
    EXPECT_EQ(ReadFile("kiv.cot"), Bytes(10, 0));

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Display", "Standard"},       {"Notice", "HasNotice"},
        {"SortByDate", "No"},          {"Search", "Yes"},
        {"MultiEvent", "No"},          {"Task", "Kiv"},
        {"ComputerLog", "NoWhy"},      {"AutoComputerLogoff", "NoWhy"},
        {"AutoClientLogoff", "NoWhy"}, {"AskForMonth", "Yes"},
        {"AskForPrint", "No"},         {"SaveEventOrder", "No"},
        {"Weekend", "SU SA "},
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(profile.Get("kiv", key), value);
    }
    EXPECT_EQ(profile.writes.size(), expected.size());
    ASSERT_FALSE(ui.cursors.empty());
    EXPECT_EQ(ui.cursors.front(), CursorKind::Hourglass);
    EXPECT_EQ(ui.cursors.back(), CursorKind::Arrow);
}

TEST_F(DataFilesTest, CancelAtTheCreateQuestionQuitsAndCreatesNothing) {
    ui.answers = {IDCANCEL};
    EXPECT_EQ(PrepareDataFiles(kiv, 7), -1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kCreateQuestion, kMustCreate}));
    EXPECT_EQ(ui.messageBoxes[1].icon, MbIcon::Stop);
    EXPECT_EQ(ui.messageBoxes[1].caption, "Date Kiv");
    EXPECT_TRUE(FileNames().empty());
    EXPECT_TRUE(profile.writes.empty());
}

// Each way the new event file can fail to appear: the program quits, no event file (and
// no half-made one) is left, and nothing is saved to the profile.
struct CreateFault {
    const char* name;
    void (*set)(FaultyFiles& files);
};

class CreateFaultTest : public DataFilesTest, public ::testing::WithParamInterface<CreateFault> {};

TEST_P(CreateFaultTest, QuitsWithoutAnEventFile) {
    GetParam().set(files);
    EXPECT_EQ(PrepareDataFiles(kiv, 7), -1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kCreateQuestion, kMustCreate}));
    EXPECT_TRUE(FileNames().empty());
    EXPECT_TRUE(profile.writes.empty());
    EXPECT_EQ(ui.cursors.back(), CursorKind::Arrow);
}

INSTANTIATE_TEST_SUITE_P(Faults, CreateFaultTest,
                         ::testing::Values(CreateFault{"CreateFails", [](FaultyFiles& f) { f.FailOn(FileOp::Create); }},
                                           CreateFault{"DiskFull", [](FaultyFiles& f) { f.DiskFull(20); }},
                                           CreateFault{"FlushFails", [](FaultyFiles& f) { f.FailOn(FileOp::Flush); }},
                                           CreateFault{"RenameFails", [](FaultyFiles& f) { f.FailOn(FileOp::Rename); }}),
                         [](const ::testing::TestParamInfo<CreateFault>& info) { return std::string(info.param.name); });

TEST_F(DataFilesTest, FailedOptionSaveQuitsButKeepsTheNewEventFile) {
    profile.FailWritesOf("Search");
    EXPECT_EQ(PrepareDataFiles(kiv, 7), -1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kCreateQuestion, "Problems Saving Search Data", kMustCreate}));
    // The keys after the failed one are still written.
    EXPECT_EQ(profile.Get("kiv", "Weekend"), "SU SA ");
    EXPECT_EQ(ReadFile("kiv.d8a"), EventHeader());
    // Companion files come after a successful check only.
    EXPECT_FALSE(FileExists("kiv.sav"));

    // The next start finds the event file and runs on.
    ui.messageBoxes.clear();
    EXPECT_EQ(PrepareDataFiles(kiv, 7), 0);
    EXPECT_TRUE(ui.messageBoxes.empty());
    EXPECT_TRUE(FileExists("kiv.sav"));
}

// An event file that is there but does not open (unreadable, or a FIFO, which would make
// the start wait for ever) is said to be so, left alone, and Kiv quits: it is not offered
// to be made anew.
TEST_F(DataFilesTest, EventFileThatExistsButDoesNotOpenIsNeverEmptied) {
    const Bytes events = Concat({HeaderRecord(), InUse("Dentist", 1)});
    WriteFile("kiv.d8a", events);
    files.FailOpen("kiv.d8a");
    EXPECT_EQ(PrepareDataFiles(kiv, 7), -1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Data File Located, But It Could NOT Be Opened"}));
    EXPECT_EQ(ReadFile("kiv.d8a"), events);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

    files.Clear();
    ui.messageBoxes.clear();
    std::filesystem::remove(dir.File("kiv.d8a"));
    ASSERT_EQ(mkfifo(dir.File("kiv.d8a").c_str(), 0600), 0);
    EXPECT_EQ(PrepareDataFiles(kiv, 7), -1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Data File Located, But It Could NOT Be Opened"}));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("kiv.d8a")));
}

// ---- Later starts -------------------------------------------------------------------

TEST_F(DataFilesTest, CurrentEventFileGivesItsRecordCount) {
    struct Case {
        const char* name;
        std::size_t bytes;
        std::int32_t records;
    };
    const Bytes four = Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2), InUse("c", 3)});
    Bytes withTail = four;
    withTail.resize(four.size() + 10, 0x55);
    for (const auto& [name, bytes, records] :
         {Case{"HeaderOnly", 61, 0}, Case{"ThreeRecords", four.size(), 3}, Case{"PartialTail", withTail.size(), 3}}) {
        SCOPED_TRACE(name);
        WriteFile("kiv.d8a", Bytes(withTail.begin(), withTail.begin() + static_cast<std::ptrdiff_t>(bytes)));
        EXPECT_EQ(PrepareDataFiles(kiv, 7), records);
    }
    EXPECT_TRUE(ui.messageBoxes.empty());
    EXPECT_EQ(ui.beeps, 0);
}

// A start with every file in place opens each of them once and writes nothing.
TEST_F(DataFilesTest, LaterStartOpensEachDataFileOnce) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUse("a", 1), InUse("b", 2)}));
    WriteFile("kiv.sav", Concat({HeaderRecord()}));
    WriteFile("kiv.cli", Bytes(123, 0));
    WriteFile("kiv.cot", Bytes(10, 0));
    EXPECT_EQ(PrepareDataFiles(kiv, 7), 2);
    EXPECT_EQ(files.Calls(FileOp::Open), 4);
    EXPECT_EQ(files.Calls(FileOp::Close), 4);
    EXPECT_EQ(files.Calls(FileOp::Create), 0);
}

TEST_F(DataFilesTest, MissingCompanionFilesAreCreatedAndPresentOnesKept) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUse("a", 1)}));
    const Bytes saved = Concat({HeaderRecord(), InUse("old one", 1)});
    WriteFile("kiv.sav", saved);
    WriteFile("kiv.cot", Bytes{1, 2, 3});
    EXPECT_EQ(PrepareDataFiles(kiv, 7), 1);
    EXPECT_EQ(ReadFile("kiv.sav"), saved);
    EXPECT_EQ(ReadFile("kiv.cot"), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadFile("kiv.cli").size(), 123u);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(DataFilesTest, CompanionFileThatCannotBeMadeIsSkippedSilently) {
    WriteFile("kiv.d8a", Concat({HeaderRecord()}));
    // The first companion ("kiv.sav") meets a full disk: its first write comes up short and
    // the write of the rest fails. The others are made.
    files.ShortWrite(10, 1);
    files.FailOn(FileOp::Write, 2);
    EXPECT_EQ(PrepareDataFiles(kiv, 7), 0);
    EXPECT_TRUE(ui.messageBoxes.empty());
    EXPECT_FALSE(FileExists("kiv.sav"));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile("kiv.cli").size(), 123u);
    EXPECT_EQ(ReadFile("kiv.cot").size(), 10u);
}

}  // namespace
}  // namespace kiv::testing
