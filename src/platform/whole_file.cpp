// Whole-file rewrites through a temporary file, for every file Kiv replaces as a whole: the
// record files when they are created, converted or compressed, the profiles and exported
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

// The one way a whole file is put in place: a temporary file of its own made (never a name
// that exists or a planted link; with the mode of the file it replaces), filled, forced to
// the disk, closed and renamed; removed on any failure.
bool PutWholeFile(Files& files, const std::string& name, const std::string& temporaryStem,
                  const std::function<bool(FileHandle file)>& produce, WholeFileTarget target,
                  const std::function<void(const std::string& temporary)>& beforeRename) {
    std::string temporary;
    FileHandle file = files.CreateTemporary(temporaryStem, target == WholeFileTarget::ReplaceOld ? name : std::string(),
                                            temporary);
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

// Files without a folder of their own (test doubles) number their temporaries: nothing else
// can plant a file among them.
FileHandle Files::CreateTemporary(const std::string& stem, const std::string& modeOf, std::string& temporary) {
    (void)modeOf;
    for (int n = 1; n < 1000; ++n) {
        std::string name = stem + "." + std::to_string(n);
        if (Exists(name)) continue;
        FileHandle file = Create(name);
        if (file != kFileError) temporary = name;
        return file;
    }
    return kFileError;
}

bool Files::FolderWritable() { return true; }

bool WriteWholeFile(Files& files, const std::string& name, const std::string& temporaryStem, const void* data,
                    std::size_t size, WholeFileTarget target,
                    const std::function<void(const std::string& temporary)>& beforeRename) {
    auto produce = [&](FileHandle file) { return WriteAll(files, file, static_cast<const std::uint8_t*>(data), size); };
    return PutWholeFile(files, name, temporaryStem, produce, target, beforeRename);
}

std::optional<std::string> ReadWholeFile(Files& files, const std::string& name) {
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return std::nullopt;
    std::string text;
    char block[65536];
    std::int64_t got;
    while ((got = files.Read(file, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(got));
    files.Close(file);
    if (got < 0) return std::nullopt;
    return text;
}

bool WriteWholeFileFrom(Files& files, const std::string& name, const std::string& temporaryStem,
                        const std::function<bool(FileHandle file)>& produce, WholeFileTarget target) {
    return PutWholeFile(files, name, temporaryStem, produce, target, {});
}

}  // namespace kiv
