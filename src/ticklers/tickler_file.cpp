#include "ticklers/tickler_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "app/program.h"
#include "platform/files.h"
#include "store/little_endian.h"
#include "store/record_file.h"
#include "store/whole_file.h"

namespace kiv {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kRecordSize = static_cast<std::int64_t>(kTicklerRecordSize);

// The whole file as it is on the disk. False when it cannot be opened or was not read
// completely (a change built on part of it would lose the rest).
bool ReadWholeFile(Files& files, Bytes& bytes) {
    bytes.clear();
    FileHandle file = files.Open(kTicklerFileName, OpenMode::Read);
    if (file == kFileError) return false;
    std::int64_t size = files.Seek(file, 0, SeekFrom::End);
    bool whole = size >= 0 && SeekTo(files, file, 0);
    if (whole && size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        whole = files.Read(file, bytes.data(), bytes.size()) == size;
    }
    files.Close(file);
    if (!whole) bytes.clear();
    return whole;
}

std::int64_t WholeRecords(const Bytes& bytes) { return static_cast<std::int64_t>(bytes.size()) / kRecordSize; }

// True when record n exists whole in the file's bytes and, with asRead given, holds it.
bool HoldsRecord(const Bytes& bytes, std::int32_t n, const TicklerRecord* asRead) {
    if (n < 0 || n >= WholeRecords(bytes)) return false;
    return asRead == nullptr || DecodeTickler(bytes.data() + kRecordSize * n) == *asRead;
}

// Lays the record out at the offset, growing the bytes when it lies at their end.
void PutRecord(Bytes& bytes, std::int64_t offset, const TicklerRecord& record) {
    const TicklerBytes laidOut = EncodeTickler(record);
    const std::size_t at = static_cast<std::size_t>(offset);
    if (bytes.size() < at + laidOut.size()) bytes.resize(at + laidOut.size());
    std::copy(laidOut.begin(), laidOut.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// The whole records but record n, in order; a damaged partial tail goes too.
Bytes WithoutRecord(const Bytes& bytes, std::int64_t n) {
    Bytes kept;
    for (std::int64_t i = 0; i < WholeRecords(bytes); ++i) {
        if (i == n) continue;
        const auto at = bytes.begin() + i * kRecordSize;
        kept.insert(kept.end(), at, at + kRecordSize);
    }
    return kept;
}

// One change of record n under the data folder's lock: the file as it is now, with record
// n still holding what was read (when asRead is given), goes through change, and the
// result is put in place whole; an empty result removes the file.
template <typename Change>
bool ChangeRecord(Program& kiv, std::int32_t n, const TicklerRecord* asRead, Change change) {
    Files& files = kiv.files();
    std::unique_ptr<FolderLock> lock = files.LockFolder();
    if (!lock) return false;
    Bytes bytes;
    if (!ReadWholeFile(files, bytes) || !HoldsRecord(bytes, n, asRead)) return false;
    const Bytes changed = change(std::move(bytes));
    if (changed.empty()) return files.Remove(kTicklerFileName);
    return ReplaceWholeFile(files, kTicklerFileName, changed);
}

}  // namespace

void ClearTickler(TicklerRecord& record) {
    record.text.clear();
    record.weekday = kNoWeekday;
}

TicklerBytes EncodeTickler(const TicklerRecord& record) {
    TicklerBytes bytes{};
    std::size_t length = std::min(record.text.size(), kTicklerTextMaxLength);
    std::memcpy(bytes.data() + kTicklerTextOffset, record.text.data(), length);
    PutLe16(bytes.data() + kTicklerWeekdayOffset, record.weekday);
    return bytes;
}

TicklerRecord DecodeTickler(const std::uint8_t* bytes) {
    TicklerRecord record;
    const char* text = reinterpret_cast<const char*>(bytes + kTicklerTextOffset);
    const void* zero = std::memchr(text, 0, kTicklerTextFieldSize);
    std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : kTicklerTextFieldSize;
    record.text.assign(text, length);
    record.weekday = GetLe16(bytes + kTicklerWeekdayOffset);
    return record;
}

int ReadTickler(Program& kiv, std::int32_t n) {
    if (n < 0) return 0;
    Files& files = kiv.files();
    FileHandle file = files.Open(kTicklerFileName, OpenMode::Read);
    if (file == kFileError) return 0;
    TicklerBytes bytes{};
    bool whole = ReadRecordAt(files, file, n, bytes.data(), bytes.size());
    files.Close(file);
    if (!whole) return 0;
    kiv.ticklers.CurrentTickler = DecodeTickler(bytes.data());
    return 1;
}

bool ReadAllTicklers(Program& kiv, std::vector<TicklerRecord>& records) {
    records.clear();
    // Record by record from the start, so that a read that stops early ends the list there.
    return ReadEachRecord(kiv.files(), kTicklerFileName, kTicklerRecordSize,
                          [&records](const std::uint8_t* bytes) { records.push_back(DecodeTickler(bytes)); });
}

bool WriteTickler(Program& kiv, std::int32_t n, const TicklerRecord* asRead) {
    return ChangeRecord(kiv, n, asRead, [&kiv, n](Bytes bytes) {
        PutRecord(bytes, kRecordSize * n, kiv.ticklers.CurrentTickler);
        return bytes;
    });
}

bool AppendTickler(Program& kiv) {
    Files& files = kiv.files();
    std::unique_ptr<FolderLock> lock = files.LockFolder();
    if (!lock) return false;
    Bytes bytes;
    if (!files.Exists(kTicklerFileName)) {
        PutRecord(bytes, 0, kiv.ticklers.CurrentTickler);
        return CreateWholeFile(files, kTicklerFileName, bytes);
    }
    if (!ReadWholeFile(files, bytes)) return false;
    // A partial record at the end is a damaged tail that no read returns; writing after it
    // would put this record out of step with the 33-byte grid.
    bytes.resize(static_cast<std::size_t>(WholeRecords(bytes) * kRecordSize));
    PutRecord(bytes, static_cast<std::int64_t>(bytes.size()), kiv.ticklers.CurrentTickler);
    return ReplaceWholeFile(files, kTicklerFileName, bytes);
}

bool DeleteTickler(Program& kiv, std::int32_t n, const TicklerRecord* asRead) {
    return ChangeRecord(kiv, n, asRead, [n](const Bytes& bytes) { return WithoutRecord(bytes, n); });
}

}  // namespace kiv
