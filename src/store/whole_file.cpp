/*
 * Both functions hand the bytes to WriteWholeFile under the same temporary name; only the target
 * mode differs, a new name or an old file.
 */
#include "store/whole_file.h"

#include "platform/files.h"

namespace kiv {

bool CreateWholeFile(Files& files, const char* name, const std::vector<std::uint8_t>& bytes) {
    return WriteWholeFile(files, name, kTempFileName, bytes.data(), bytes.size(), WholeFileTarget::NewName);
}

bool ReplaceWholeFile(Files& files, const char* name, const std::vector<std::uint8_t>& bytes) {
    return WriteWholeFile(files, name, kTempFileName, bytes.data(), bytes.size(), WholeFileTarget::ReplaceOld);
}

}  // namespace kiv
