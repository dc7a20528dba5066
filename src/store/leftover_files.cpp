#include "store/leftover_files.h"

#include <memory>

#include "app/program.h"
#include "platform/files.h"
#include "store/data_files.h"

namespace kiv {

void RemoveLeftoverTempFile(Program& kiv) {
    Files& files = kiv.files();
    // Most starts find none, and need not wait for a lock another copy may hold.
    if (!files.Exists(kTempFileName)) return;
    std::unique_ptr<FolderLock> lock = files.LockFolder();
    if (lock && files.Exists(kTempFileName)) files.Remove(kTempFileName);
}

}  // namespace kiv
