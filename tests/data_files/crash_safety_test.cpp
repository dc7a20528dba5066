#include "events/event_commands.h"
#include "store/data_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/dying_files.h"
#include "data_files_fixture.h"

namespace kiv::testing {
namespace {

// Runs the operation on a fresh program whose files die before their nth change to the
// disk; returns the child's exit code.
template <typename Operation>
int RunProgramDyingAt(const TempDir& dir, int dieBefore, Operation operation) {
    return RunDyingAt(dir, dieBefore, [&operation](Files& files) {
        FakeProfile profile;
        FakeUi ui;
        Program kiv;
        kiv.platform.files = &files;
        kiv.platform.privateProfile = &profile;
        kiv.platform.ui = &ui;
        kiv.app.InstanceHandle = 1;
        operation(kiv);
    });
}

// Kills the operation at every point in turn, from before its first change to the disk
// until it runs to its end, and checks the event file after each: it is always complete,
// the old one or the new one.
template <typename Operation>
void DieAtEveryStep(const TempDir& dir, const Bytes& before, const Bytes& after,
                    Operation operation) {
    int lastExit = kDied;
    for (int step = 1; lastExit == kDied && step < 100; ++step) {
        SCOPED_TRACE("dies before change " + std::to_string(step));
        dir.WriteBytes("kiv.d8a", std::vector<unsigned char>(before.begin(), before.end()));
        std::filesystem::remove(dir.File("kiv.tmp"));
        lastExit = RunProgramDyingAt(dir, step, operation);
        ASSERT_TRUE(lastExit == kDied || lastExit == kFinished) << lastExit;
        const Bytes found = dir.ReadBytes("kiv.d8a");
        EXPECT_TRUE(found == before || found == after) << found.size() << " bytes";
        if (lastExit == kFinished) {
            EXPECT_EQ(found, after);
        }
    }
    EXPECT_EQ(lastExit, kFinished);
}

TEST_F(DataFilesTest, CompressionNeverLosesTheEventsWhenTheProcessDies) {
    const Bytes before = Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2), InUse("c", 3), FreeRecord(4), InUse("e", 5)});
    const Bytes after = Concat({HeaderRecord(), InUse("a", 1), InUse("c", 3), InUse("e", 5)});
    DieAtEveryStep(dir, before, after, [](Program& kiv) { CompressEventFile(kiv, kNoWindow); });
}

TEST_F(DataFilesTest, ConversionNeverLosesTheEventsWhenTheProcessDies) {
    RecordBytes oldHeader = HeaderRecord("1");
    const Bytes before = Concat({oldHeader, InUse("a", 1), InUse("b", 2)}, 1);
    std::vector<RecordBytes> converted = {HeaderRecord(), InUse("a", 1), InUse("b", 2)};
    for (RecordBytes& e : converted) {
        e.category = 8;
        e.priority = 1;
    }
    const Bytes after = Concat(converted);
    DieAtEveryStep(dir, before, after, [](Program& kiv) { ConvertEventFile(kiv.files(), "kiv.d8a", 1); });
}

TEST_F(DataFilesTest, DyingBetweenTheWritingAndTheRenameKeepsTheOldFile) {
    const Bytes before = Concat({HeaderRecord(), FreeRecord(1), InUse("b", 2)});
    WriteFile("kiv.d8a", before);
    // Create, Write, Flush, Close of "kiv.tmp"; the fifth change is the rename.
    EXPECT_EQ(RunProgramDyingAt(dir, 5, [](Program& kiv) { CompressEventFile(kiv, kNoWindow); }), kDied);
    EXPECT_EQ(ReadFile("kiv.d8a"), before);
    // What was written lies complete beside it.
    EXPECT_EQ(ReadFile("kiv.tmp"), Concat({HeaderRecord(), InUse("b", 2)}));
}

TEST_F(DataFilesTest, FailedRenameKeepsTheOldFileAndReportsFailure) {
    const Bytes before = Concat({HeaderRecord(), FreeRecord(1), InUse("b", 2)});
    WriteFile("kiv.d8a", before);
    files.FailOn(FileOp::Replace);
    CompressEventFile(kiv, kNoWindow);
    EXPECT_EQ(ReadFile("kiv.d8a"), before);
    EXPECT_FALSE(FileExists("kiv.tmp"));
    ASSERT_EQ(ui.messageBoxes.size(), 2u);
    EXPECT_EQ(ui.messageBoxes[1].text, "An Error Occurred\r\nYour Event File Was NOT Compressed");
}

}  // namespace
}  // namespace kiv::testing
