#include "store/leftover_files.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/whole_file.h"

namespace kiv {

namespace {

// "kiv.tmp" and every "kiv.tmp.XXXXXX".
std::vector<std::string> TemporaryFiles(Files& files) {
    const std::string stem = kTempFileName;
    std::vector<std::string> found;
    for (const std::string& name : files.NamesIn("", stem))
        if (name == stem || name[stem.size()] == '.') found.push_back(name);
    // Files without a listing still find the older version's fixed name.
    if (found.empty() && files.Exists(stem)) found.push_back(stem);
    return found;
}

}  // namespace

void RemoveLeftoverTempFile(Files& files) {
    // Most starts find none, and need not wait for a lock another copy may hold.
    if (TemporaryFiles(files).empty()) return;
    std::unique_ptr<FolderLock> lock = files.LockFolder();
    if (!lock) return;
    for (const std::string& name : TemporaryFiles(files)) files.Remove(name);
}

}  // namespace kiv
