/*
 * Stops each kind of tickler change at one point after another and checks that kiv.tic is then
 * either the old file or the finished new one. DieAtEveryStep lays down the same starting file for
 * each step, runs the change through RunDyingAt and judges the result by its bytes, until a run
 * reaches its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/dying_files.h"
#include "../support/temp_dir.h"
#include "app/program.h"
#include "ticklers/tickler_file.h"

namespace kiv {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes TicklerFile(const std::vector<TicklerRecord>& records) {
    Bytes bytes;
    for (const TicklerRecord& r : records) {
        TicklerBytes b = EncodeTickler(r);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

// Kills the change at every point in turn, from before its first change to the disk until
// it runs to its end: kiv.tic afterwards always holds every old record or exactly the new
// set (an empty set: no file).
void DieAtEveryStep(const Bytes& before, const Bytes& after, const std::function<void(Program&)>& change) {
    testing::TempDir dir;
    int lastExit = testing::kDied;
    // The number of steps in a change is not known beforehand, so the loop goes on until a run
    // finishes. The limit ends a change that never does, and the check after the loop then fails.
    for (int step = 1; lastExit == testing::kDied && step < 100; ++step) {
        SCOPED_TRACE("dies before change " + std::to_string(step));
        dir.WriteBytes("kiv.tic", before);
        // A run that died may have left its temporary file, and each step must start from the same
        // folder.
        std::filesystem::remove(dir.File("kiv.tmp"));
        lastExit = testing::RunDyingAt(dir, step, [&change](Files& files) {
            // A new Program for each run keeps anything in memory from carrying over to the next
            // step.
            Program kiv;
            kiv.platform.files = &files;
            change(kiv);
        });
        ASSERT_TRUE(lastExit == testing::kDied || lastExit == testing::kFinished) << lastExit;
        const bool exists = std::filesystem::exists(dir.File("kiv.tic"));
        const Bytes found = exists ? dir.ReadBytes("kiv.tic") : Bytes{};
        // When the only record is deleted, `after` is empty: a missing file passes, but a kiv.tic
        // of zero bytes matches neither side.
        EXPECT_TRUE((exists && found == before) || (found == after && exists == !after.empty()))
            << found.size() << " bytes";
        if (lastExit == testing::kFinished) {
            EXPECT_EQ(found, after);
        }
    }
    EXPECT_EQ(lastExit, testing::kFinished);
}

const std::vector<TicklerRecord> kThree = {{"zero", 1}, {"one", 2}, {"two", 3}};

TEST(TicklerCrash, AppendWriteAndDeleteNeverLeaveAHalfChangedFile) {
    DieAtEveryStep(TicklerFile(kThree), TicklerFile({{"zero", 1}, {"one", 2}, {"two", 3}, {"new", 4}}), [](Program& kiv) {
        // The append and the write take their new record from CurrentTickler, so it is filled
        // first.
        kiv.ticklers.CurrentTickler = {"new", 4};
        AppendTickler(kiv);
    });
    DieAtEveryStep(TicklerFile(kThree), TicklerFile({{"zero", 1}, {"changed", 6}, {"two", 3}}), [](Program& kiv) {
        kiv.ticklers.CurrentTickler = {"changed", 6};
        WriteTickler(kiv, 1);
    });
    DieAtEveryStep(TicklerFile(kThree), TicklerFile({{"zero", 1}, {"two", 3}}),
                   [](Program& kiv) { DeleteTickler(kiv, 1); });
    DieAtEveryStep(TicklerFile({{"only", 5}}), {}, [](Program& kiv) { DeleteTickler(kiv, 0); });
}

}  // namespace
}  // namespace kiv
