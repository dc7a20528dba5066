#include "store/record_file.h"

namespace kiv {

bool SeekTo(Files& files, FileHandle file, std::int64_t offset) {
    return offset >= 0 && files.Seek(file, offset, SeekFrom::Start) == offset;
}

bool ReadRecordAt(Files& files, FileHandle file, std::int64_t n, std::uint8_t* into, std::size_t size) {
    auto whole = static_cast<std::int64_t>(size);
    return n >= 0 && SeekTo(files, file, n * whole) && files.Read(file, into, size) == whole;
}

bool WriteRecordAt(Files& files, FileHandle file, std::int64_t n, const std::uint8_t* bytes, std::size_t size) {
    auto whole = static_cast<std::int64_t>(size);
    return n >= 0 && SeekTo(files, file, n * whole) && files.Write(file, bytes, size) == whole;
}

std::int64_t CountRecords(Files& files, FileHandle file, std::size_t size) {
    std::int64_t bytes = files.Seek(file, 0, SeekFrom::End);
    return bytes < 0 ? -1 : bytes / static_cast<std::int64_t>(size);
}

std::int64_t AppendOffset(std::int64_t fileSize, std::size_t size) {
    auto whole = static_cast<std::int64_t>(size);
    return fileSize < 0 ? 0 : fileSize - fileSize % whole;
}

}  // namespace kiv
