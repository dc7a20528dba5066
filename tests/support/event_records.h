// Event records for tests: an event in use with its date parts, and the bytes of an event
// file (the header of the current format, then the records as given), laid out by
// record_bytes.h without the code under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "record_bytes.h"
#include "store/event_record.h"

namespace kiv::testing {

inline EventRecord Event(const std::string& notice, int month, int day, int year, int earlyDays = 0,
                         std::uint16_t category = 0, std::int16_t priority = 0) {
    EventRecord e;
    e.notice = notice;
    e.inUse = 1;
    e.month = static_cast<std::int8_t>(month);
    e.day = static_cast<std::int8_t>(day);
    e.year = static_cast<std::int16_t>(year);
    e.earlyDays = static_cast<std::int8_t>(earlyDays);
    e.category = category;
    e.priority = priority;
    return e;
}

// The header record, then the records; one in use without a number gets its place.
inline Bytes EventFileBytes(const std::vector<EventRecord>& records) {
    std::vector<RecordBytes> file = {HeaderRecord()};
    for (std::size_t i = 0; i < records.size(); ++i) {
        RecordBytes record = RecordOf(records[i]);
        if (record.inUse != 0 && record.recordNumber == 0) record.recordNumber = static_cast<std::int32_t>(i + 1);
        file.push_back(record);
    }
    return Concat(file);
}

}  // namespace kiv::testing
