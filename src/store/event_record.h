// The 61-byte event record of "kiv.d8a" and "kiv.sav", and its byte layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kiv {

inline constexpr std::size_t kEventRecordSize = 61;
// The notice field holds at most 42 characters and their terminating zero.
inline constexpr std::size_t kNoticeFieldSize = 43;
inline constexpr std::size_t kNoticeMaxLength = kNoticeFieldSize - 1;

// Byte offsets of the fields inside a record; the fields follow each other without gaps.
inline constexpr std::size_t kNoticeOffset = 0;
inline constexpr std::size_t kInUseOffset = 43;
inline constexpr std::size_t kMonthOffset = 45;
inline constexpr std::size_t kDayOffset = 46;
inline constexpr std::size_t kYearOffset = 47;
inline constexpr std::size_t kEarlyDaysOffset = 49;
inline constexpr std::size_t kReservedOffset = 50;
inline constexpr std::size_t kRecordNumberOffset = 53;
inline constexpr std::size_t kCategoryOffset = 57;
inline constexpr std::size_t kPriorityOffset = 59;

using EventBytes = std::array<std::uint8_t, kEventRecordSize>;

struct EventRecord {
    // Windows-1252 text, without the terminating zero of the field.
    std::string notice;
    std::int16_t inUse = 0;                  // any non-zero value: the record holds an event
    std::int8_t month = 0;                   // 1..12; 0 every month
    std::int8_t day = 0;                     // 1..31; 0 every day
    std::int16_t year = 0;                   // four digits; below 1 every year; -1 in a cleared record
    std::int8_t earlyDays = 0;               // days of early notice, 0..14
    std::array<std::uint8_t, 3> reserved{};  // carried unchanged, never interpreted
    std::int32_t recordNumber = 0;
    std::uint16_t category = 0;  // EventCategory
    std::int16_t priority = 0;   // 1 lowest .. 5 highest; 0 none

    bool operator==(const EventRecord&) const = default;
};

// The cleared state: no text, free, every date field open, year -1.
void ClearEvent(EventRecord& record);

// Lays the record out in its 61 bytes, little-endian. A notice longer than 42 characters
// is cut to 42 so that every record Kiv writes carries its terminating zero; the bytes
// after the zero are written as zero.
void EncodeEvent(const EventRecord& record, EventBytes& bytes);
EventBytes EncodeEvent(const EventRecord& record);

// Reads a record from its 61 bytes. The notice ends at its first zero or at the end of
// its field, whichever comes first: nothing is read past the field.
void DecodeEvent(const std::uint8_t* bytes, EventRecord& record);
EventRecord DecodeEvent(const EventBytes& bytes);

// Overwrites the first `count` bytes (at most 61) of the record's layout with `bytes` and
// keeps the rest, as a partial read of a damaged last record leaves the buffer.
void OverlayEventBytes(EventRecord& record, const std::uint8_t* bytes, std::size_t count);

}  // namespace kiv
