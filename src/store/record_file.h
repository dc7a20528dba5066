// The files of fixed-size records (the ticklers, the clients, the time logs, the events):
// record n lies at n times the record's size; a partial record at the end is a damaged tail
// that no read returns and an append overwrites. The records' integers are little-endian
// (store/little_endian.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace kiv {

// Moves the file's position to the offset; false when it is negative or cannot be reached.
bool SeekTo(Files& files, FileHandle file, std::int64_t offset);

// Reads record n, `size` bytes, into `into`; false unless it is there whole.
bool ReadRecordAt(Files& files, FileHandle file, std::int64_t n, std::uint8_t* into, std::size_t size);
// Writes the record's `size` bytes as record n; false unless all of them were written.
bool WriteRecordAt(Files& files, FileHandle file, std::int64_t n, const std::uint8_t* bytes, std::size_t size);
// The whole records the file holds (its position left anywhere); -1 when its size cannot
// be had.
std::int64_t CountRecords(Files& files, FileHandle file, std::size_t size);
// Where a record appended to a file of `fileSize` bytes goes: after its last whole record.
std::int64_t AppendOffset(std::int64_t fileSize, std::size_t size);

// Reads the named file's records from the start, record by record, handing each to `take`
// until one is not there whole. False when the file cannot be opened.
template <typename Take>
bool ReadEachRecord(Files& files, const std::string& name, std::size_t size, Take take) {
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return false;
    std::vector<std::uint8_t> bytes(size);
    while (files.Read(file, bytes.data(), size) == static_cast<std::int64_t>(size)) take(bytes.data());
    files.Close(file);
    return true;
}

}  // namespace kiv
