/*
 * Runs CompressEventFile on small hand-built event files and compares the result byte for byte
 * with the records that should survive. Each test writes "kiv.d8a" through the fixture, makes the
 * call, then looks at the file, the message boxes and, in some tests, the cursors and leftover
 * temporary files. The fixture's `ui` supplies the answers and records what was shown, while
 * `files` counts file operations and injects faults. A parameterised suite repeats one failure
 * check for each fault.
 */
#include "events/event_commands.h"
#include "store/data_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_files_fixture.h"

namespace kiv::testing {
namespace {

const char* const kCompressQuestion = "Compress Event File";
const char* const kCompressed = "Your Event File Was Compressed";
const char* const kNotCompressed = "An Error Occurred\r\nYour Event File Was NOT Compressed";

TEST_F(DataFilesTest, CompressionDropsFreeRecordsAndKeepsTheRest) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUse("first", 1), FreeRecord(2), InUse("third", 3)}));

    CompressEventFile(kiv, 7);

    // The former record 3 is now record 2 and still carries its old number.
    EXPECT_EQ(ReadFile("kiv.d8a"), Concat({HeaderRecord(), InUse("first", 1), InUse("third", 3)}));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kCompressQuestion, kCompressed}));
    EXPECT_EQ(ui.messageBoxes[0].icon, MbIcon::Question);
    EXPECT_EQ(ui.messageBoxes[0].buttons, MbButtons::OkCancel);
    EXPECT_EQ(ui.messageBoxes[1].icon, MbIcon::Information);
    for (const ShownMessageBox& box : ui.messageBoxes) {
        EXPECT_EQ(box.caption, "Date Kiv");
        EXPECT_EQ(box.owner, 7u);
    }
    // The hourglass stands for the length of the work (the notify box: scripted_test).
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Hourglass, CursorKind::Arrow}));
    EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
    // CurrentEvent holds the last record read.
    EXPECT_EQ(kiv.store.CurrentEvent.notice, "third");
}

TEST_F(DataFilesTest, CompressionWithoutFreeRecordsRewritesTheSameFile) {
    const Bytes events = Concat({HeaderRecord(), InUse("a", 1), InUse("b", 2), InUse("c", 3)});
    WriteFile("kiv.d8a", events);
    CompressEventFile(kiv, 7);
    EXPECT_EQ(ReadFile("kiv.d8a"), events);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kCompressQuestion, kCompressed}));
    // The bytes are the same before and after, so only the count of replacements shows that the
    // file was rewritten rather than skipped.
    EXPECT_EQ(files.Calls(FileOp::Replace), 1);
}

TEST_F(DataFilesTest, PartialLastRecordIsDropped) {
    Bytes events = Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2)});
    // A record takes 61 bytes, so these 30 cannot form one: the file grows from 183 to 213 bytes
    // and must shrink to 122, header and "a".
    events.resize(events.size() + 30, 0x11);
    WriteFile("kiv.d8a", events);
    CompressEventFile(kiv, 7);
    EXPECT_EQ(ReadFile("kiv.d8a"), Concat({HeaderRecord(), InUse("a", 1)}));
}

TEST_F(DataFilesTest, DeclinedCompressionDoesNothing) {
    const Bytes events = Concat({HeaderRecord(), FreeRecord(1), InUse("b", 2)});
    WriteFile("kiv.d8a", events);
    ui.answers = {IDCANCEL};
    CompressEventFile(kiv, 7);
    EXPECT_EQ(ReadFile("kiv.d8a"), events);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kCompressQuestion});
    EXPECT_TRUE(ui.cursors.empty());
    // The question comes before any file access, so a refusal opens nothing. The count holds only
    // while WriteFile and ReadFile bypass `files`.
    EXPECT_EQ(files.Calls(FileOp::Open), 0);
}

// Every failure leaves "kiv.d8a" as it was, removes "kiv.tmp" and says so.
struct CompressFault {
    // Becomes the last part of the test's name, so it must be unique and use only letters and
    // digits.
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything.
    void (*set)(FaultyFiles& files);
};

class CompressFaultTest : public DataFilesTest, public ::testing::WithParamInterface<CompressFault> {};

TEST_P(CompressFaultTest, EventFileStaysAsItWas) {
    // With two free records, a compression that went through would leave 183 of the 305 bytes, so
    // the comparison below cannot pass by accident.
    const Bytes events = Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2), InUse("c", 3), FreeRecord(4)});
    WriteFile("kiv.d8a", events);
    GetParam().set(files);

    CompressEventFile(kiv, 7);

    EXPECT_EQ(ReadFile("kiv.d8a"), events);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kCompressQuestion, kNotCompressed}));
    EXPECT_EQ(ui.messageBoxes[1].icon, MbIcon::Exclamation);
    EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
    // Calling back() needs at least one entry, so every fault, even a failed open, must come after
    // a cursor change.
    EXPECT_EQ(ui.cursors.back(), CursorKind::Arrow);
}

// The sizes are chosen against the 61-byte record: 40 bytes are less than a header, and 100 are
// less than the 183-byte result.
INSTANTIATE_TEST_SUITE_P(
    Faults, CompressFaultTest,
    ::testing::Values(CompressFault{"EventFileDoesNotOpen", [](FaultyFiles& f) { f.FailOpen("kiv.d8a"); }},
                      CompressFault{"HeaderCannotBeRead", [](FaultyFiles& f) { f.ShortRead(40, 1); }},
                      CompressFault{"TempCannotBeCreated", [](FaultyFiles& f) { f.FailCreate("kiv.tmp"); }},
                      CompressFault{"DiskFull", [](FaultyFiles& f) { f.DiskFull(100); }},
                      CompressFault{"WriteFails", [](FaultyFiles& f) { f.FailOn(FileOp::Write); }},
                      CompressFault{"FlushFails", [](FaultyFiles& f) { f.FailOn(FileOp::Flush); }},
                      CompressFault{"CloseFails", [](FaultyFiles& f) { f.FailOn(FileOp::Close, 2); }},
                      CompressFault{"ReplaceFails", [](FaultyFiles& f) { f.FailOn(FileOp::Replace); }}),
    [](const ::testing::TestParamInfo<CompressFault>& info) { return std::string(info.param.name); });

// The user is asked even when there is no file; the failure must leave the folder empty, with
// neither an event file nor a temporary one created.
TEST_F(DataFilesTest, MissingEventFileIsNotCompressed) {
    CompressEventFile(kiv, 7);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kCompressQuestion, kNotCompressed}));
    EXPECT_TRUE(FileNames().empty());
}

}  // namespace
}  // namespace kiv::testing
