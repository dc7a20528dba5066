// The conversion of an event file of format 1 or 2 over a file of any bytes. Input: one
// byte of settings (bits 0-1: the format asked for, 0 to 3, of which only 1 and 2 convert;
// bit 2: "kiv.sav" rather than "kiv.d8a"; bit 3: no file at all), then the old file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "store/data_files.h"
#include "store/event_file.h"
#include "store/event_record.h"
#include "support/fuzz_check.h"
#include "support/memory_files.h"

namespace kiv::fuzz {
namespace {

using Bytes = MemoryFiles::Bytes;

// Puts the low byte first whatever the machine's own byte order: the bytes 0x34 0x12 give 0x1234.
std::uint16_t Le16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

// One converted record against the old one it came from.
void CheckRecord(const std::uint8_t* old, std::size_t oldSize, const std::uint8_t* converted, bool header) {
    // The header's text is replaced by the version, so its old notice is not compared; the checks
    // below hold for it as for any other record.
    if (header) {
        Require(std::memcmp(converted, "7\0", 2) == 0, "the converted header holds the version 7");
    } else {
        // Counts the old text up to its first zero but never past the cap, so an old field without
        // a zero in those bytes is expected to be cut there, with a zero following.
        std::size_t length = 0;
        while (length < kNoticeMaxLength && old[length] != 0) ++length;
        Require(std::memcmp(converted, old, length) == 0, "the notice is kept (up to 42 characters)");
        Require(converted[length] == 0, "the notice ends where the old one did");
    }
    const std::uint8_t* fieldEnd = converted + kNoticeFieldSize;
    Require(std::all_of(std::find(converted, fieldEnd, 0), fieldEnd, [](std::uint8_t b) { return b == 0; }),
            "the notice field is zero after its text");
    // These fields lie at the same offsets in the old and new records, so one comparison covers
    // them all.
    Require(std::memcmp(converted + kInUseOffset, old + kInUseOffset, kRecordNumberOffset - kInUseOffset) == 0,
            "the fields up to the record number are copied unchanged");
    // The top byte is made unsigned before the shift, because a value of 128 or more would
    // otherwise be shifted into the sign bit of an int.
    const std::int32_t number = static_cast<std::int32_t>(converted[53] | (converted[54] << 8) | (converted[55] << 16) |
                                                          (static_cast<std::uint32_t>(converted[56]) << 24));
    // The old number has 16 bits and the new one 32. Old bytes FF FF mean -1 and must become FF FF
    // FF FF, not 65535.
    Require(number == static_cast<std::int16_t>(Le16(old + kRecordNumberOffset)),
            "the record number widens keeping its sign");
    // The record size tells the formats apart. A record of 59 bytes has category and priority in
    // its last four, from byte 55; the two bytes added to the record number make it 61.
    if (oldSize == 55) {
        Require(Le16(converted + kCategoryOffset) == 8 && Le16(converted + kPriorityOffset) == 1,
                "a record of format 1 gets General/Misc. and priority 1");
    } else {
        Require(std::memcmp(converted + kCategoryOffset, old + 55, 4) == 0, "category and priority are copied");
    }
}

// Runs one conversion in a new store. The checks for the temporary file and open handles come
// before the early returns, so they also hold for a missing file and a refused format.
void CheckConversion(int version, const char* name, const Bytes* old) {
    MemoryFiles files;
    if (old) files.Put(name, *old);
    const int result = ConvertEventFile(files, name, version);
    Require(!files.Exists(kTempFileName), "no kiv.tmp is left behind");
    Require(files.OpenHandles() == 0, "no file is left open");
    const Bytes* now = files.Find(name);
    if (!old) {
        Require(result == 0 && now == nullptr, "a missing file is not converted and not created");
        return;
    }
    Require(now != nullptr, "the file keeps its name");
    if (version != 1 && version != 2) {
        Require(result == 0 && *now == *old, "another format is refused and the file left as it was");
        return;
    }
    Require(result == 1, "a file of format 1 or 2 converts");
    const std::size_t oldSize = version == 1 ? 55 : 59;
    // The division drops a partial tail: 130 bytes of format 1 hold two records and become 122
    // bytes. A file shorter than one record must still convert with result 1, and ends up empty.
    const std::size_t records = old->size() / oldSize;
    Require(now->size() == records * kEventRecordSize, "every whole old record becomes one record of 61 bytes");
    for (std::size_t i = 0; i < records; ++i) {
        CheckRecord(old->data() + i * oldSize, oldSize, now->data() + i * kEventRecordSize, i == 0);
    }
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    // An empty input gives settings 0 and so format 0, the refused case, over an empty file.
    // Settings of 6 ask for format 2 on the saved event file.
    std::uint8_t settings = size > 0 ? data[0] : 0;
    const int version = settings & 3;
    const char* name = (settings & 4) ? kSavedEventFileName : kEventFileName;
    const bool missing = (settings & 8) != 0;
    const fuzz::Bytes old(size > 0 ? data + 1 : data, data + size);
    fuzz::CheckConversion(version, name, missing ? nullptr : &old);
    return 0;
}
