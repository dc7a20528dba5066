// Whole-file rewrites through a temporary file, for every file Kiv replaces as a whole: the
// event files when they are created, converted or compressed, the profiles, and exported
// calendars.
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

// The one way a whole file is put in place: the temporary file made (a fresh one when
// freshFile), filled, forced to the disk, closed and renamed; removed on any failure.
bool PutWholeFile(Files& files, const std::string& name, const std::string& temporary, bool freshFile,
                  const std::function<bool(FileHandle file)>& produce, WholeFileTarget target,
                  const std::function<void(const std::string& temporary)>& beforeRename) {
    FileHandle file = freshFile ? files.CreateNew(temporary) : files.Create(temporary);
    if (file == kFileError) return false;
    bool written = produce(file) && files.Flush(file);
    bool closed = files.Close(file);
    if (written && closed) {
        if (beforeRename) beforeRename(temporary);
        bool placed = target == WholeFileTarget::NewName ? files.Rename(temporary, name) : files.Replace(temporary, name);
        if (placed) return true;
    }
    files.Remove(temporary);
    return false;
}

}  // namespace

bool WriteWholeFile(Files& files, const std::string& name, const std::string& temporary, const void* data,
                    std::size_t size, WholeFileTarget target,
                    const std::function<void(const std::string& temporary)>& beforeRename) {
    auto produce = [&](FileHandle file) { return WriteAll(files, file, static_cast<const std::uint8_t*>(data), size); };
    return PutWholeFile(files, name, temporary, false, produce, target, beforeRename);
}

bool WriteWholeFileFrom(Files& files, const std::string& name, const std::string& temporary,
                        const std::function<bool(FileHandle file)>& produce, WholeFileTarget target) {
    return PutWholeFile(files, name, temporary, true, produce, target, {});
}

}  // namespace kiv
