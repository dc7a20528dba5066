/*
 * Converts an event between its in-memory fields and its 61-byte image. Both directions use the
 * same offsets and widths and must change together, or records already on disk would read back
 * wrongly. The overlay joins them: it encodes the record, replaces the leading bytes and decodes
 * the result.
 */
#include "store/event_record.h"

#include <algorithm>
#include <cstring>

#include "store/little_endian.h"

namespace kiv {

namespace {

// maxNoticeLength must not exceed the 43-byte field: 42 guarantees a terminating zero, while 43
// lets a notice fill the field, as the overlay needs.
void Encode(const EventRecord& record, std::size_t maxNoticeLength, EventBytes& bytes) {
    // Clearing first supplies the notice's zero and padding: with a limit of 42, a 50-character
    // notice fills bytes 0 to 41 and byte 42 stays zero.
    bytes.fill(0);
    std::size_t length = std::min(record.notice.size(), maxNoticeLength);
    std::memcpy(bytes.data() + kNoticeOffset, record.notice.data(), length);
    PutLe16(bytes.data() + kInUseOffset, static_cast<std::uint16_t>(record.inUse));
    bytes[kMonthOffset] = static_cast<std::uint8_t>(record.month);
    bytes[kDayOffset] = static_cast<std::uint8_t>(record.day);
    PutLe16(bytes.data() + kYearOffset, static_cast<std::uint16_t>(record.year));
    bytes[kEarlyDaysOffset] = static_cast<std::uint8_t>(record.earlyDays);
    std::copy(record.reserved.begin(), record.reserved.end(), bytes.begin() + kReservedOffset);
    PutLe32(bytes.data() + kRecordNumberOffset, static_cast<std::uint32_t>(record.recordNumber));
    PutLe16(bytes.data() + kCategoryOffset, record.category);
    PutLe16(bytes.data() + kPriorityOffset, static_cast<std::uint16_t>(record.priority));
}

}  // namespace

// Differs from a default-constructed EventRecord, whose year is 0 and not -1, so the two compare
// unequal.
void ClearEvent(EventRecord& record) {
    record.notice.clear();
    record.inUse = 0;
    record.month = 0;
    record.day = 0;
    record.year = -1;
    record.earlyDays = 0;
    record.reserved = {0, 0, 0};
    record.recordNumber = 0;
    record.category = 0;
    record.priority = 0;
}

void EncodeEvent(const EventRecord& record, EventBytes& bytes) { Encode(record, kNoticeMaxLength, bytes); }

EventBytes EncodeEvent(const EventRecord& record) {
    EventBytes bytes;
    EncodeEvent(record, bytes);
    return bytes;
}

void DecodeEvent(const std::uint8_t* bytes, EventRecord& record) {
    const char* notice = reinterpret_cast<const char*>(bytes + kNoticeOffset);
    // The search stops at the field's end, so 43 bytes without a zero give a 43-character notice.
    const void* zero = std::memchr(notice, 0, kNoticeFieldSize);
    std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - notice) : kNoticeFieldSize;
    record.notice.assign(notice, length);
    record.inUse = static_cast<std::int16_t>(GetLe16(bytes + kInUseOffset));
    record.month = static_cast<std::int8_t>(bytes[kMonthOffset]);
    record.day = static_cast<std::int8_t>(bytes[kDayOffset]);
    record.year = static_cast<std::int16_t>(GetLe16(bytes + kYearOffset));
    record.earlyDays = static_cast<std::int8_t>(bytes[kEarlyDaysOffset]);
    std::copy(bytes + kReservedOffset, bytes + kReservedOffset + 3, record.reserved.begin());
    record.recordNumber = static_cast<std::int32_t>(GetLe32(bytes + kRecordNumberOffset));
    record.category = GetLe16(bytes + kCategoryOffset);
    record.priority = static_cast<std::int16_t>(GetLe16(bytes + kPriorityOffset));
}

EventRecord DecodeEvent(const EventBytes& bytes) {
    EventRecord record;
    DecodeEvent(bytes.data(), record);
    return record;
}

void OverlayEventBytes(EventRecord& record, const std::uint8_t* bytes, std::size_t count) {
    // The whole field is kept here, so that a notice that filled its field without a zero
    // keeps its last character under a partial overwrite.
    EventBytes merged;
    Encode(record, kNoticeFieldSize, merged);
    // With count 3, "Gym" over "Dentist" gives "Gymtist"; with 44, the low byte of inUse is
    // replaced too while its high byte stays.
    std::memcpy(merged.data(), bytes, std::min(count, kEventRecordSize));
    DecodeEvent(merged.data(), record);
}

}  // namespace kiv
