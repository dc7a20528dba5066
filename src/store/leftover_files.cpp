#include "store/leftover_files.h"

#include <memory>

#include "platform/files.h"
#include "store/whole_file.h"

namespace kiv {

void RemoveLeftoverTempFile(Files& files) {
    // Most starts find none, and need not wait for a lock another copy may hold.
    if (!files.Exists(kTempFileName)) return;
    std::unique_ptr<FolderLock> lock = files.LockFolder();
    if (lock && files.Exists(kTempFileName)) files.Remove(kTempFileName);
}

}  // namespace kiv
