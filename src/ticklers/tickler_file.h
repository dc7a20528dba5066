// The tickler file "kiv.tic": 33-byte records one after another from byte 0 (record n at
// byte 33 * n), no header and no in-use flag. A deleted tickler leaves the file and the
// records behind it move up by one; the file does not exist until the first tickler.
//
// Every operation opens the file, does its work through CurrentTickler and closes the file
// again. The ones that change the file take the data folder's lock for their one call and
// put the whole new file in place through "kiv.tmp" in one step: whatever fails or
// crashes, "kiv.tic" holds either every old record or exactly the new set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kiv {

struct Program;

inline constexpr const char* kTicklerFileName = "kiv.tic";

inline constexpr std::size_t kTicklerRecordSize = 33;
// The text holds at most 30 characters and their terminating zero.
inline constexpr std::size_t kTicklerTextFieldSize = 31;
inline constexpr std::size_t kTicklerTextMaxLength = kTicklerTextFieldSize - 1;
inline constexpr std::size_t kTicklerTextOffset = 0;
inline constexpr std::size_t kTicklerWeekdayOffset = 31;

// The weekday of a tickler being entered before a day was chosen; never written on purpose.
inline constexpr std::uint16_t kNoWeekday = 7;

using TicklerBytes = std::array<std::uint8_t, kTicklerRecordSize>;

struct TicklerRecord {
    // Windows-1252 text, without the terminating zero of the field; may be empty.
    std::string text;
    std::uint16_t weekday = kNoWeekday;  // 0 Sunday .. 6 Saturday

    bool operator==(const TicklerRecord&) const = default;
};

// No text, no weekday chosen.
void ClearTickler(TicklerRecord& record);

// Lays the record out in its 33 bytes, little-endian. A text longer than 30 characters is
// cut to 30, so every record Kiv writes carries its zero; the bytes after it are zero.
TicklerBytes EncodeTickler(const TicklerRecord& record);
// Reads a record from its 33 bytes; the text ends at its first zero or at the end of its
// field, whichever comes first.
TicklerRecord DecodeTickler(const std::uint8_t* bytes);

// Reads record n into CurrentTickler. 1 when all 33 bytes arrived; 0 when the file is
// missing, n is negative or at or past the last whole record (CurrentTickler unchanged).
int ReadTickler(Program& kiv, std::int32_t n);

// Every whole record of the file in order, read in one pass. False when the file cannot be
// opened (records then empty); a damaged partial last record is left out.
bool ReadAllTicklers(Program& kiv, std::vector<TicklerRecord>& records);

// Writes CurrentTickler over record n, which must exist whole. With asRead given, record n must still hold that record
// (as it was read before the user changed it); when another copy of Kiv changed or moved it meanwhile nothing is
// written. True only when the new file reached the disk whole.
bool WriteTickler(Program& kiv, std::int32_t n, const TicklerRecord* asRead = nullptr);

// Writes CurrentTickler after the last whole record (over a damaged partial tail), or as a
// new file when there is none yet. True only when the new file reached the disk whole.
bool AppendTickler(Program& kiv);

// Removes record n; the records behind it move up by one. Deleting the last remaining
// record removes the file. With asRead given, record n must still hold
// that record. True when the tickler is gone; false with "kiv.tic" unchanged otherwise.
bool DeleteTickler(Program& kiv, std::int32_t n, const TicklerRecord* asRead = nullptr);

}  // namespace kiv
