#include "timelog/time_log_record.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "store/little_endian.h"
#include "store/record_file.h"

namespace kiv {

namespace {

void PutInt16(std::uint8_t* at, std::int16_t value) { PutLe16(at, static_cast<std::uint16_t>(value)); }

std::int16_t GetInt16(const std::uint8_t* at) { return static_cast<std::int16_t>(GetLe16(at)); }

}  // namespace

TimeLogBytes EncodeTimeLog(const TimeLogRecord& record) {
    TimeLogBytes bytes{};
    bytes[0] = record.minute;
    bytes[1] = record.hour;
    PutInt16(&bytes[2], record.reserved);
    PutInt16(&bytes[4], record.year);
    bytes[6] = static_cast<std::uint8_t>(record.day);
    bytes[7] = static_cast<std::uint8_t>(record.month);
    PutInt16(&bytes[8], record.action);
    return bytes;
}

TimeLogRecord DecodeTimeLog(const std::uint8_t* bytes) {
    TimeLogRecord record;
    record.minute = bytes[0];
    record.hour = bytes[1];
    record.reserved = GetInt16(bytes + 2);
    record.year = GetInt16(bytes + 4);
    record.day = static_cast<std::int8_t>(bytes[6]);
    record.month = static_cast<std::int8_t>(bytes[7]);
    record.action = GetInt16(bytes + 8);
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
std::int64_t TimeLogAppendOffset(std::int64_t size) { return AppendOffset(size, kTimeLogRecordSize); }

std::int16_t LastLogAction(Files& files, const std::string& name) {
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return 0;
    std::int16_t action = 0;
    std::int64_t last = CountRecords(files, file, kTimeLogRecordSize) - 1;
    TimeLogBytes bytes{};
    if (last >= 0 && ReadRecordAt(files, file, last, bytes.data(), bytes.size()))
        action = DecodeTimeLog(bytes.data()).action;
    files.Close(file);
    return action;
}

bool AppendTimeLog(Files& files, const std::string& name, const TimeLogRecord& record, bool create) {
    FileHandle file = files.Open(name, OpenMode::ReadWrite);
    if (file == kFileError && create && !files.Exists(name)) file = files.Create(name);
    if (file == kFileError) return false;
    std::int64_t count = CountRecords(files, file, kTimeLogRecordSize);
    bool whole = false;
    if (count >= 0) {
        TimeLogBytes bytes = EncodeTimeLog(record);
        whole = WriteRecordAt(files, file, count, bytes.data(), bytes.size());
    }
    bool closed = files.Close(file);
    return whole && closed;
}

bool ReadTimeLog(Files& files, const std::string& name, std::vector<TimeLogRecord>& records) {
    records.clear();
    return ReadEachRecord(files, name, kTimeLogRecordSize,
                          [&records](const std::uint8_t* bytes) { records.push_back(DecodeTimeLog(bytes)); });
}

}  // namespace kiv
