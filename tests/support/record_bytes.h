// Event records laid out byte by byte, without the code under test: the bytes a file on the
// disk holds, in the current format (61 bytes) or either older one (format 1: 55 bytes
// without category and priority; format 2: 59 bytes), for the tests of the code that reads,
// writes and converts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/event_record.h"

namespace kiv::testing {

using Bytes = std::vector<std::uint8_t>;

struct RecordBytes {
    std::string notice;  // written as given (at most 43 bytes), then zeros up to the end of its field
    std::int16_t inUse = 1;
    std::int8_t month = 0;
    std::int8_t day = 0;
    std::int16_t year = 0;
    std::int8_t earlyDays = 0;
    std::uint8_t reserved[3] = {0, 0, 0};
    std::int32_t recordNumber = 0;  // 16 bits in the older formats
    std::uint16_t category = 0;
    std::int16_t priority = 0;

    Bytes Build(int version = 7) const {
        Bytes b(version == 1 ? 55 : version == 2 ? 59 : 61, 0);
        for (std::size_t i = 0; i < notice.size() && i < 43; ++i) b[i] = static_cast<std::uint8_t>(notice[i]);
        Put(b, 43, static_cast<std::uint16_t>(inUse), 2);
        b[45] = static_cast<std::uint8_t>(month);
        b[46] = static_cast<std::uint8_t>(day);
        Put(b, 47, static_cast<std::uint16_t>(year), 2);
        b[49] = static_cast<std::uint8_t>(earlyDays);
        for (int i = 0; i < 3; ++i) b[50 + i] = reserved[i];
        if (version == 7) {
            Put(b, 53, static_cast<std::uint32_t>(recordNumber), 4);
            Put(b, 57, category, 2);
            Put(b, 59, static_cast<std::uint16_t>(priority), 2);
        } else {
            Put(b, 53, static_cast<std::uint32_t>(recordNumber), 2);
            if (version == 2) {
                Put(b, 55, category, 2);
                Put(b, 57, static_cast<std::uint16_t>(priority), 2);
            }
        }
        return b;
    }

private:
    // The low `count` bytes of the value, lowest first.
    static void Put(Bytes& b, std::size_t at, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
};

// The record's fields as they stand.
inline RecordBytes RecordOf(const EventRecord& record) {
    RecordBytes r;
    r.notice = record.notice;
    r.inUse = record.inUse;
    r.month = record.month;
    r.day = record.day;
    r.year = record.year;
    r.earlyDays = record.earlyDays;
    for (int i = 0; i < 3; ++i) r.reserved[i] = record.reserved[static_cast<std::size_t>(i)];
    r.recordNumber = record.recordNumber;
    r.category = record.category;
    r.priority = record.priority;
    return r;
}

// A cleared record: free, every date field open, year -1, the given record number.
inline RecordBytes FreeRecord(std::int32_t recordNumber = 0) {
    RecordBytes r;
    r.inUse = 0;
    r.year = -1;
    r.recordNumber = recordNumber;
    return r;
}

// Record 0 of an event file: a cleared record naming the format.
inline RecordBytes HeaderRecord(const std::string& version = "7") {
    RecordBytes r = FreeRecord();
    r.notice = version;
    return r;
}

// A whole file of the format: the records one after another.
inline Bytes Concat(const std::vector<RecordBytes>& records, int version = 7) {
    Bytes file;
    for (const RecordBytes& r : records) {
        Bytes b = r.Build(version);
        file.insert(file.end(), b.begin(), b.end());
    }
    return file;
}

}  // namespace kiv::testing
