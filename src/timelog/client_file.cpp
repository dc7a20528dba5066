/*
 * Converts client records to and from a fixed 123-byte image, and reads, rewrites or appends such
 * images in the client file. Text fields are zero-padded and numbers are stored low byte first, so
 * the layout depends on neither the compiler's struct packing nor the machine's byte order. The
 * encoder and decoder share one table of offsets, and the file operations reach the bytes only
 * through these two. CurrentClient is the record that passes between the callers and the file.
 */
#include "timelog/client_file.h"

#include <algorithm>

#include "app/program.h"
#include "platform/files.h"
#include "store/data_files.h"

namespace kiv {

namespace {

// Signed and 64 bits wide, so that kRecordSize * n cannot overflow for any 32-bit n.
constexpr std::int64_t kRecordSize = static_cast<std::int64_t>(kClientRecordSize);

// Offsets and sizes of the fields; they follow each other without gaps.
constexpr std::size_t kNameOffset = 0, kNameSize = 31;
constexpr std::size_t kPhoneOffset = 31, kPhoneSize = 18;
constexpr std::size_t kContactOffset = 49, kContactSize = 31;
constexpr std::size_t kDescriptionOffset = 80, kDescriptionSize = 31;
constexpr std::size_t kTypeOffset = 111;
constexpr std::size_t kClientInUseOffset = 113;
constexpr std::size_t kNumberOffset = 115;
constexpr std::size_t kStartYearOffset = 119;
constexpr std::size_t kStartDayOffset = 121;
// The last byte: 122 + 1 = 123, the record size. Moving or resizing a field makes existing files
// unreadable.
constexpr std::size_t kStartMonthOffset = 122;

// Cuts the text to size - 1 bytes and writes no terminator: the buffer must already be zeroed. A
// 40-character name stores 30 bytes and leaves byte 30 as its zero.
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

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

// The result is not sign-extended. Bytes FF FF give 65535, which the caller's cast to int16_t
// turns into -1.
std::uint32_t GetLe(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

// Refuses negative offsets, which is what makes ReadClient fail for a negative n.
bool SeekTo(Files& files, FileHandle file, std::int64_t offset) {
    return offset >= 0 && files.Seek(file, offset, SeekFrom::Start) == offset;
}

bool WriteAt(Files& files, FileHandle file, std::int64_t offset, const ClientRecord& record) {
    ClientBytes bytes = EncodeClient(record);
    return SeekTo(files, file, offset) && files.Write(file, bytes.data(), bytes.size()) == kRecordSize;
}

}  // namespace

ClientBytes EncodeClient(const ClientRecord& record) {
    // The zero fill supplies the terminators and padding PutText leaves out.
    ClientBytes bytes{};
    PutText(&bytes[kNameOffset], kNameSize, record.name);
    PutText(&bytes[kPhoneOffset], kPhoneSize, record.phone);
    PutText(&bytes[kContactOffset], kContactSize, record.contact);
    PutText(&bytes[kDescriptionOffset], kDescriptionSize, record.description);
    PutLe(&bytes[kTypeOffset], static_cast<std::uint16_t>(record.type), 2);
    PutLe(&bytes[kClientInUseOffset], static_cast<std::uint16_t>(record.inUse), 2);
    PutLe(&bytes[kNumberOffset], static_cast<std::uint32_t>(record.number), 4);
    PutLe(&bytes[kStartYearOffset], static_cast<std::uint16_t>(record.startYear), 2);
    bytes[kStartDayOffset] = static_cast<std::uint8_t>(record.startDay);
    bytes[kStartMonthOffset] = static_cast<std::uint8_t>(record.startMonth);
    return bytes;
}

// Takes no length: bytes must point to a full record.
ClientRecord DecodeClient(const std::uint8_t* bytes) {
    ClientRecord record;
    record.name = GetText(bytes + kNameOffset, kNameSize);
    record.phone = GetText(bytes + kPhoneOffset, kPhoneSize);
    record.contact = GetText(bytes + kContactOffset, kContactSize);
    record.description = GetText(bytes + kDescriptionOffset, kDescriptionSize);
    record.type = static_cast<std::int16_t>(GetLe(bytes + kTypeOffset, 2));
    record.inUse = static_cast<std::int16_t>(GetLe(bytes + kClientInUseOffset, 2));
    record.number = static_cast<std::int32_t>(GetLe(bytes + kNumberOffset, 4));
    record.startYear = static_cast<std::int16_t>(GetLe(bytes + kStartYearOffset, 2));
    record.startDay = static_cast<std::int8_t>(bytes[kStartDayOffset]);
    record.startMonth = static_cast<std::int8_t>(bytes[kStartMonthOffset]);
    return record;
}

void ClearClient(ClientRecord& record) { record = ClientRecord{}; }

// A blanked record also gives 1, so callers must test inUse themselves.
int ReadClient(Program& kiv, std::int32_t n) {
    Files& files = kiv.files();
    FileHandle file = files.Open(kClientFileName, OpenMode::Read);
    if (file == kFileError) return 0;
    ClientBytes bytes{};
    bool whole = SeekTo(files, file, kRecordSize * n) && files.Read(file, bytes.data(), bytes.size()) == kRecordSize;
    files.Close(file);
    if (!whole) return 0;
    kiv.timelog.CurrentClient = DecodeClient(bytes.data());
    return 1;
}

// The number stored is CurrentClient's own, not n. A deletion relies on this to put an all-zero
// record in slot n.
int RewriteClient(Program& kiv, std::int32_t n) {
    if (n <= 0) return 0;
    Files& files = kiv.files();
    FileHandle file = files.Open(kClientFileName, OpenMode::ReadWrite);
    if (file == kFileError) return 0;
    bool whole = WriteAt(files, file, kRecordSize * n, kiv.timelog.CurrentClient);
    // Closed in a statement of its own, so a failed write cannot skip it.
    bool closed = files.Close(file);
    return whole && closed ? 1 : 0;
}

std::int32_t AppendClient(Program& kiv) {
    Files& files = kiv.files();
    FileHandle file = files.Open(kClientFileName, OpenMode::ReadWrite);
    if (file == kFileError) return 0;
    std::int64_t size = files.Seek(file, 0, SeekFrom::End);
    // Size 369 gives n = 3. Size 400 also gives 3, and the new record covers the 31 stray bytes
    // from 369 on. An empty file gives 1; so would a failed seek, hence the separate size test
    // below.
    std::int64_t n = std::max<std::int64_t>(1, size / kRecordSize);
    bool whole = false;
    if (size >= 0 && n <= INT32_MAX) {
        // Numbered in a copy, because CurrentClient may take the number only after the write and
        // close succeed.
        ClientRecord record = kiv.timelog.CurrentClient;
        record.number = static_cast<std::int32_t>(n);
        whole = WriteAt(files, file, kRecordSize * n, record);
    }
    bool closed = files.Close(file);
    if (!whole || !closed) return 0;
    kiv.timelog.CurrentClient.number = static_cast<std::int32_t>(n);
    return static_cast<std::int32_t>(n);
}

std::string ClientLogName(std::int32_t number) { return "C" + std::to_string(number) + ".clm"; }

}  // namespace kiv
