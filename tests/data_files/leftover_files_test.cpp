#include "store/leftover_files.h"

#include <gtest/gtest.h>

#include "data_files_fixture.h"

namespace kiv::testing {
namespace {

// A temporary file found under the lock ("kiv.tmp.XXXXXX", or an older version's "kiv.tmp")
// is a killed rewrite's: removed. While another copy holds the lock it may be that copy's
// rewrite in progress: kept. A file that only begins like one is no temporary file.
TEST_F(DataFilesTest, LeftoverTempFileIsRemovedOnlyUnderTheLock) {
    const Bytes half = Concat({HeaderRecord(), InUse("a", 1)});
    WriteFile("kiv.tmp", half);
    WriteFile("kiv.tmp.Ab12Cd", half);
    WriteFile("kiv.tmpfile", half);
    files.FailOn(FileOp::LockFolder, 1);
    RemoveLeftoverTempFile(files);
    EXPECT_EQ(ReadFile("kiv.tmp"), half);
    EXPECT_EQ(ReadFile("kiv.tmp.Ab12Cd"), half);
    RemoveLeftoverTempFile(files);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{"kiv.tmpfile"});
    RemoveLeftoverTempFile(files);  // nothing left: nothing happens, not even the lock
    EXPECT_EQ(files.Calls(FileOp::Remove), 2);
    EXPECT_EQ(files.Calls(FileOp::LockFolder), 2);
}

}  // namespace
}  // namespace kiv::testing
