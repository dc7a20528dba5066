// The 10-byte record of the computer log kiv.cot and of the clients' work logs
// C<number>.clm, and the operations on such a log: its last action, appending a record,
// and reading it whole. A log is a plain run of records without a header; a trailing
// partial record is a damaged tail that no read returns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kiv {

class Files;
struct LocalTime;

inline constexpr std::size_t kTimeLogRecordSize = 10;
using TimeLogBytes = std::array<std::uint8_t, kTimeLogRecordSize>;

// The local date and time of a log-on or log-off, to the minute.
struct TimeLogRecord {
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::int16_t reserved = 0;  // written as 0, never read
    std::int16_t year = 0;
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::int16_t action = 0;  // a LogAction

    bool operator==(const TimeLogRecord&) const = default;
};

TimeLogBytes EncodeTimeLog(const TimeLogRecord& record);
TimeLogRecord DecodeTimeLog(const std::uint8_t* bytes);
void ClearTimeLogRecord(TimeLogRecord& record);
// The record of an action at the given moment.
TimeLogRecord StampTimeLog(const LocalTime& now, std::int16_t action);

// Where a record appended to a log of size bytes goes: right after its last whole record.
std::int64_t TimeLogAppendOffset(std::int64_t size);

// The action of the log's last whole record; 0 when the file does not open, holds no whole
// record or cannot be read.
std::int16_t LastLogAction(Files& files, const std::string& name);

// Appends the record after the last whole record of the log. A log that does not open is
// created when create is set and no file of that name exists (an existing file that would
// not open is never emptied). True when all 10 bytes reached the file and it closed.
bool AppendTimeLog(Files& files, const std::string& name, const TimeLogRecord& record, bool create);

// Every whole record of the log, in order. False when the file does not open.
bool ReadTimeLog(Files& files, const std::string& name, std::vector<TimeLogRecord>& records);

}  // namespace kiv
