#include "store/leftover_files.h"

#include <gtest/gtest.h>

#include "data_files_fixture.h"

namespace kiv::testing {
namespace {

// "kiv.tmp" found under the lock is a killed rewrite's: removed. While another copy holds
// the lock it may be that copy's rewrite in progress: kept.
TEST_F(DataFilesTest, LeftoverTempFileIsRemovedOnlyUnderTheLock) {
    const Bytes half = Concat({HeaderRecord(), InUse("a", 1)});
    WriteFile("kiv.tmp", half);
    files.FailOn(FileOp::LockFolder, 1);
    RemoveLeftoverTempFile(files);
    EXPECT_EQ(ReadFile("kiv.tmp"), half);
    RemoveLeftoverTempFile(files);
    EXPECT_FALSE(FileExists("kiv.tmp"));
    RemoveLeftoverTempFile(files);  // nothing left: nothing happens, not even the lock
    EXPECT_EQ(files.Calls(FileOp::Remove), 1);
    EXPECT_EQ(files.Calls(FileOp::LockFolder), 2);
}

}  // namespace
}  // namespace kiv::testing
