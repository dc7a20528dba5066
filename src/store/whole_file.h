// Whole-file replacement of the record files through a temporary file "kiv.tmp.XXXXXX" of
// its own (platform/files.h's WriteWholeFile): the new content is written beside the old
// file, forced to the disk and renamed into place in one step, so that at every moment the
// old or the new file is complete under its name. The new file keeps the old one's
// permissions; a new record file is 0600.
#pragma once

#include <cstdint>
#include <vector>

namespace kiv {

class Files;

// The stem of the record files' temporary names, and the whole name older versions of Kiv
// used (a leftover of theirs is removed as well).
inline constexpr const char* kTempFileName = "kiv.tmp";

// Puts a new file in place under a name that holds no file yet. The file appears whole or
// not at all, and a file that exists but could not be opened is never emptied.
bool CreateWholeFile(Files& files, const char* name, const std::vector<std::uint8_t>& bytes);

// Puts the new content in place of the named file in one step. On failure the old file
// stays as it was and the temporary file is gone.
bool ReplaceWholeFile(Files& files, const char* name, const std::vector<std::uint8_t>& bytes);

}  // namespace kiv
