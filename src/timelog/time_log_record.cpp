/*
 * Converts log records to and from their 10 bytes and reads or appends them through Files. Each
 * file operation opens the log by name and closes it again before returning, so no handle or
 * position carries over between calls. Whole records are found by dividing the file size by the
 * record size, which is why every write must start on a multiple of 10.
 */
#include "timelog/time_log_record.h"

#include "platform/clock.h"
#include "platform/files.h"

namespace kiv {

namespace {

constexpr std::int64_t kRecordSize = static_cast<std::int64_t>(kTimeLogRecordSize);

// The low byte goes first whatever the machine's own order. The value is made unsigned before the
// shift, so negative ones keep their bits: -2 is stored as FE FF.
void PutLe16(std::uint8_t* at, std::int16_t value) {
    auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(bits & 0xFF);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

// The reverse of PutLe16: C9 07 gives 0x07C9, which is 1993.
std::int16_t GetLe16(const std::uint8_t* at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

// The file's size, with the handle left anywhere; -1 when it cannot be had.
std::int64_t FileSize(Files& files, FileHandle file) { return files.Seek(file, 0, SeekFrom::End); }

}  // namespace

// Fields are placed by offset instead of copying the struct, so padding and byte order cannot
// reach the file. DecodeTimeLog must use the same offsets, or existing logs would be misread.
TimeLogBytes EncodeTimeLog(const TimeLogRecord& record) {
    TimeLogBytes bytes{};
    bytes[0] = record.minute;
    bytes[1] = record.hour;
    PutLe16(&bytes[2], record.reserved);
    PutLe16(&bytes[4], record.year);
    bytes[6] = static_cast<std::uint8_t>(record.day);
    bytes[7] = static_cast<std::uint8_t>(record.month);
    PutLe16(&bytes[8], record.action);
    return bytes;
}

TimeLogRecord DecodeTimeLog(const std::uint8_t* bytes) {
    TimeLogRecord record;
    record.minute = bytes[0];
    record.hour = bytes[1];
    record.reserved = GetLe16(bytes + 2);
    record.year = GetLe16(bytes + 4);
    record.day = static_cast<std::int8_t>(bytes[6]);
    record.month = static_cast<std::int8_t>(bytes[7]);
    record.action = GetLe16(bytes + 8);
    return record;
}

void ClearTimeLogRecord(TimeLogRecord& record) { record = TimeLogRecord{}; }

// The reserved field keeps its default 0, and the clock's values are narrowed to the widths of the
// record.
TimeLogRecord StampTimeLog(const LocalTime& now, std::int16_t action) {
    TimeLogRecord record;
    record.minute = static_cast<std::uint8_t>(now.minute);
    record.hour = static_cast<std::uint8_t>(now.hour);
    record.year = static_cast<std::int16_t>(now.year);
    record.day = static_cast<std::int8_t>(now.day);
    record.month = static_cast<std::int8_t>(now.month);
    record.action = action;
    return record;
}

// Writing after a partial record would put every later record out of step with the
// record boundaries, so the partial tail is overwritten instead.
std::int64_t TimeLogAppendOffset(std::int64_t size) { return size < 0 ? 0 : size - size % kRecordSize; }

std::int16_t LastLogAction(Files& files, const std::string& name) {
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return 0;
    std::int16_t action = 0;
    std::int64_t size = FileSize(files, file);
    // The index of the last whole record: 25 bytes give 25 / 10 - 1 = 1, read at offset 10. An
    // empty file, one under 10 bytes and a failed size of -1 all give -1, which skips the read and
    // leaves the action 0.
    std::int64_t last = size / kRecordSize - 1;
    TimeLogBytes bytes{};
    if (last >= 0 && files.Seek(file, last * kRecordSize, SeekFrom::Start) == last * kRecordSize &&
        files.Read(file, bytes.data(), bytes.size()) == kRecordSize)
        action = DecodeTimeLog(bytes.data()).action;
    files.Close(file);
    return action;
}

bool AppendTimeLog(Files& files, const std::string& name, const TimeLogRecord& record, bool create) {
    FileHandle file = files.Open(name, OpenMode::ReadWrite);
    // Create is tried only after Exists denies the name, so a log that is merely refused at
    // opening keeps its records.
    if (file == kFileError && create && !files.Exists(name)) file = files.Create(name);
    if (file == kFileError) return false;
    std::int64_t size = FileSize(files, file);
    bool whole = false;
    if (size >= 0) {
        std::int64_t offset = TimeLogAppendOffset(size);
        TimeLogBytes bytes = EncodeTimeLog(record);
        // With 27 bytes the write starts at 20 and ends at 30. A partial tail is shorter than a
        // record, so the new one covers it completely.
        whole = files.Seek(file, offset, SeekFrom::Start) == offset &&
                files.Write(file, bytes.data(), bytes.size()) == kRecordSize;
    }
    // Closed before the results are combined, so the handle is released even after a failed write;
    // a failed close also makes the append fail.
    bool closed = files.Close(file);
    return whole && closed;
}

bool ReadTimeLog(Files& files, const std::string& name, std::vector<TimeLogRecord>& records) {
    // Cleared before the open, so a caller that gets false holds no records from an earlier read.
    records.clear();
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return false;
    // The buffer is reused for each record. The first read that returns fewer than 10 bytes ends
    // the loop, which drops a partial tail.
    TimeLogBytes bytes{};
    while (files.Read(file, bytes.data(), bytes.size()) == kRecordSize) records.push_back(DecodeTimeLog(bytes.data()));
    files.Close(file);
    return true;
}

}  // namespace kiv
