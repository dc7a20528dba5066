#include "store/whole_file.h"

#include "platform/files.h"

namespace kiv {

bool WriteTempFile(Files& files, const std::vector<std::uint8_t>& bytes) {
    FileHandle file = files.Create(kTempFileName);
    if (file == kFileError) return false;
    bool whole = bytes.empty() ||
                 files.Write(file, bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size());
    bool flushed = whole && files.Flush(file);
    bool closed = files.Close(file);
    if (whole && flushed && closed) return true;
    files.Remove(kTempFileName);
    return false;
}

bool CreateWholeFile(Files& files, const char* name, const std::vector<std::uint8_t>& bytes) {
    if (!WriteTempFile(files, bytes)) return false;
    if (files.Rename(kTempFileName, name)) return true;
    files.Remove(kTempFileName);
    return false;
}

bool ReplaceWholeFile(Files& files, const char* name, const std::vector<std::uint8_t>& bytes) {
    if (!WriteTempFile(files, bytes)) return false;
    if (files.Replace(kTempFileName, name)) return true;
    files.Remove(kTempFileName);
    return false;
}

}  // namespace kiv
