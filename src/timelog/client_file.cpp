/*
 * Converts clients between ClientRecord and their fixed 123-byte form, and reads, rewrites and
 * appends them in kiv.cli. Reads decode into the shared CurrentClient and writes encode from it,
 * so a caller has to fill it before a write and save what it still needs before a read. A record's
 * position is its job number, which is why appending picks the number and rewriting leaves the
 * choice to the caller.
 */
#include "timelog/client_file.h"

#include <algorithm>

#include "app/program.h"
#include "platform/files.h"
#include "store/data_files.h"
#include "store/little_endian.h"
#include "store/record_file.h"

namespace kiv {

namespace {

// Offsets and sizes of the fields; they follow each other without gaps.
constexpr std::size_t kNameOffset = 0, kNameSize = 31;
// Each offset is the previous one plus its size: 0 + 31 = 31, 31 + 18 = 49, 49 + 31 = 80, 80 + 31
// = 111. Changing one size moves everything behind it and makes existing files unreadable.
constexpr std::size_t kPhoneOffset = 31, kPhoneSize = 18;
constexpr std::size_t kContactOffset = 49, kContactSize = 31;
constexpr std::size_t kDescriptionOffset = 80, kDescriptionSize = 31;
constexpr std::size_t kTypeOffset = 111;
constexpr std::size_t kClientInUseOffset = 113;
constexpr std::size_t kNumberOffset = 115;
constexpr std::size_t kStartYearOffset = 119;
constexpr std::size_t kStartDayOffset = 121;
// The day comes before the month, one byte each; byte 122 is the last of the record.
constexpr std::size_t kStartMonthOffset = 122;

// Writes no terminating zero: it relies on the target being zeroed beforehand. With size 31 a text
// of 35 characters is cut to 30, leaving byte 30 as the zero.
void PutText(std::uint8_t* at, std::size_t size, const std::string& text) {
    std::size_t length = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), length, at);
}

// A field that lacks its terminating zero (a damaged record) gives its first size - 1
// characters.
std::string GetText(const std::uint8_t* at, std::size_t size) {
    std::size_t length = 0;
    while (length < size - 1 && at[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(at), length);
}

bool WriteAt(Files& files, FileHandle file, std::int64_t n, const ClientRecord& record) {
    ClientBytes bytes = EncodeClient(record);
    return WriteRecordAt(files, file, n, bytes.data(), bytes.size());
}

}  // namespace

ClientBytes EncodeClient(const ClientRecord& record) {
    // The zeroed array supplies the terminators and the padding that PutText leaves out.
    ClientBytes bytes{};
    PutText(&bytes[kNameOffset], kNameSize, record.name);
    PutText(&bytes[kPhoneOffset], kPhoneSize, record.phone);
    PutText(&bytes[kContactOffset], kContactSize, record.contact);
    PutText(&bytes[kDescriptionOffset], kDescriptionSize, record.description);
    PutLe16(&bytes[kTypeOffset], static_cast<std::uint16_t>(record.type));
    PutLe16(&bytes[kClientInUseOffset], static_cast<std::uint16_t>(record.inUse));
    PutLe32(&bytes[kNumberOffset], static_cast<std::uint32_t>(record.number));
    PutLe16(&bytes[kStartYearOffset], static_cast<std::uint16_t>(record.startYear));
    bytes[kStartDayOffset] = static_cast<std::uint8_t>(record.startDay);
    bytes[kStartMonthOffset] = static_cast<std::uint8_t>(record.startMonth);
    return bytes;
}

// The casts mirror those of EncodeClient, so negative values survive the round trip. The type is
// not checked against the known ones.
ClientRecord DecodeClient(const std::uint8_t* bytes) {
    ClientRecord record;
    record.name = GetText(bytes + kNameOffset, kNameSize);
    record.phone = GetText(bytes + kPhoneOffset, kPhoneSize);
    record.contact = GetText(bytes + kContactOffset, kContactSize);
    record.description = GetText(bytes + kDescriptionOffset, kDescriptionSize);
    record.type = static_cast<std::int16_t>(GetLe16(bytes + kTypeOffset));
    record.inUse = static_cast<std::int16_t>(GetLe16(bytes + kClientInUseOffset));
    record.number = static_cast<std::int32_t>(GetLe32(bytes + kNumberOffset));
    record.startYear = static_cast<std::int16_t>(GetLe16(bytes + kStartYearOffset));
    record.startDay = static_cast<std::int8_t>(bytes[kStartDayOffset]);
    record.startMonth = static_cast<std::int8_t>(bytes[kStartMonthOffset]);
    return record;
}

void ClearClient(ClientRecord& record) { record = ClientRecord{}; }

// Decodes only after a whole read, which is what leaves CurrentClient alone on failure. Blanked
// records are read like others, so callers check inUse themselves.
int ReadClient(Program& kiv, std::int32_t n) {
    Files& files = kiv.files();
    FileHandle file = files.Open(kClientFileName, OpenMode::Read);
    if (file == kFileError) return 0;
    ClientBytes bytes{};
    bool whole = ReadRecordAt(files, file, n, bytes.data(), bytes.size());
    files.Close(file);
    if (!whole) return 0;
    kiv.timelog.CurrentClient = DecodeClient(bytes.data());
    return 1;
}

// The number stored is the one in CurrentClient, not n; a deletion relies on this to write a
// record of zeros.
int RewriteClient(Program& kiv, std::int32_t n) {
    if (n <= 0) return 0;
    Files& files = kiv.files();
    FileHandle file = files.Open(kClientFileName, OpenMode::ReadWrite);
    if (file == kFileError) return 0;
    bool whole = WriteAt(files, file, n, kiv.timelog.CurrentClient);
    // Closed in a statement of its own, so that a failed write cannot skip the close.
    bool closed = files.Close(file);
    return whole && closed ? 1 : 0;
}

std::int32_t AppendClient(Program& kiv) {
    Files& files = kiv.files();
    FileHandle file = files.Open(kClientFileName, OpenMode::ReadWrite);
    if (file == kFileError) return 0;
    std::int64_t count = CountRecords(files, file, kClientRecordSize);
    // At least 1, so that an empty file gets its first client behind the header's place. With 400
    // bytes there are 3 whole records, so the new one becomes number 3 at byte 369, over the 31
    // stray bytes.
    std::int64_t n = std::max<std::int64_t>(1, count);
    bool whole = false;
    // A failed count is negative and would otherwise pass as n = 1, overwriting the first client.
    if (count >= 0 && n <= INT32_MAX) {
        // The number goes into a copy; CurrentClient receives it only after both the write and the
        // close succeeded.
        ClientRecord record = kiv.timelog.CurrentClient;
        record.number = static_cast<std::int32_t>(n);
        whole = WriteAt(files, file, n, record);
    }
    bool closed = files.Close(file);
    if (!whole || !closed) return 0;
    kiv.timelog.CurrentClient.number = static_cast<std::int32_t>(n);
    return static_cast<std::int32_t>(n);
}

// Number 12 gives "C12.clm". Logging and deletion both find the file through this name, so
// changing it would cut clients off from their existing logs.
std::string ClientLogName(std::int32_t number) { return "C" + std::to_string(number) + ".clm"; }

}  // namespace kiv
