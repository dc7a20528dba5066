// Whole-file rewrites through a temporary file, for every file Kiv replaces as a whole: the
// event files when they are created, converted or compressed, and the profiles.
#include "platform/files.h"

namespace kiv {

namespace {

bool WriteAll(Files& files, FileHandle file, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        std::int64_t n = files.Write(file, data + done, size - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteWholeFile(Files& files, const std::string& name, const std::string& temporary, const void* data,
                    std::size_t size, WholeFileTarget target,
                    const std::function<void(const std::string& temporary)>& beforeRename) {
    FileHandle file = files.Create(temporary);
    if (file == kFileError) return false;
    bool written = WriteAll(files, file, static_cast<const std::uint8_t*>(data), size) && files.Flush(file);
    bool closed = files.Close(file);
    if (written && closed) {
        if (beforeRename) beforeRename(temporary);
        bool placed = target == WholeFileTarget::NewName ? files.Rename(temporary, name) : files.Replace(temporary, name);
        if (placed) return true;
    }
    files.Remove(temporary);
    return false;
}

bool WriteWholeFileFrom(Files& files, const std::string& name, const std::string& temporary,
                        const std::function<bool(FileHandle file)>& produce, WholeFileTarget target) {
    FileHandle file = files.CreateNew(temporary);
    if (file == kFileError) return false;
    bool written = produce(file) && files.Flush(file);
    bool closed = files.Close(file);
    if (written && closed) {
        bool placed = target == WholeFileTarget::NewName ? files.Rename(temporary, name) : files.Replace(temporary, name);
        if (placed) return true;
    }
    files.Remove(temporary);
    return false;
}

}  // namespace kiv
