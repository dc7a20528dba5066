#include "store/data_files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "store/event_file.h"
#include "store/event_record.h"
#include "store/little_endian.h"
#include "store/store_state.h"
#include "store/whole_file.h"

namespace kiv {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kClientRecordSize = 123;
constexpr std::size_t kTimeLogRecordSize = 10;

void AppendRecord(Bytes& out, const EventRecord& record) {
    const EventBytes bytes = EncodeEvent(record);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// ---- The files a first start creates ------------------------------------------------

// A cleared EventRecord holding the format version: record 0 of "kiv.d8a" and "kiv.sav".
Bytes EventHeaderBytes() {
    EventRecord header;
    ClearEvent(header);
    header.notice = kEventFileVersion;
    Bytes bytes;
    AppendRecord(bytes, header);
    return bytes;
}

// The cleared ClientRecord with "7" as its name: every text field empty and the numbers,
// the in-use flag among them, zero.
Bytes ClientHeaderBytes() {
    Bytes bytes(kClientRecordSize, 0);
    bytes[0] = static_cast<std::uint8_t>(kEventFileVersion[0]);
    return bytes;
}

// An empty TimeLogRecord: no action, no time.
Bytes ComputerLogHeaderBytes() { return Bytes(kTimeLogRecordSize, 0); }

// ---- Conversion -----------------------------------------------------------------------

// The record size of an older format; 0 for a format Kiv cannot convert.
std::size_t OldRecordSize(int version) {
    if (version == 1) return 55;
    if (version == 2) return 59;
    return 0;
}

// An older record mapped field by field: the fields up to the record number sit at the
// same offsets; the 16-bit record number widens keeping its sign; version 1 had no
// category and priority and gets "General/Misc." and the lowest priority.
EventRecord ConvertRecord(const std::uint8_t* old, int version) {
    EventRecord record;
    std::size_t length = 0;
    while (length < kNoticeFieldSize && old[kNoticeOffset + length] != 0) ++length;
    record.notice.assign(reinterpret_cast<const char*>(old + kNoticeOffset), length);
    record.inUse = static_cast<std::int16_t>(GetLe16(old + kInUseOffset));
    record.month = static_cast<std::int8_t>(old[kMonthOffset]);
    record.day = static_cast<std::int8_t>(old[kDayOffset]);
    record.year = static_cast<std::int16_t>(GetLe16(old + kYearOffset));
    record.earlyDays = static_cast<std::int8_t>(old[kEarlyDaysOffset]);
    for (std::size_t i = 0; i < record.reserved.size(); ++i) record.reserved[i] = old[kReservedOffset + i];
    record.recordNumber = static_cast<std::int16_t>(GetLe16(old + kRecordNumberOffset));
    if (version == 1) {
        record.category = 8;
        record.priority = 1;
    } else {
        record.category = GetLe16(old + 55);
        record.priority = static_cast<std::int16_t>(GetLe16(old + 57));
    }
    return record;
}

// The named file in the current format, record by record until the first read that does
// not deliver a whole old record. False when the file does not open.
bool BuildConvertedFile(Files& files, const char* name, int version, Bytes& out) {
    const std::size_t oldSize = OldRecordSize(version);
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return false;
    Bytes old(oldSize);
    for (std::int32_t i = 0; files.Read(file, old.data(), oldSize) == static_cast<std::int64_t>(oldSize); ++i) {
        EventRecord record = ConvertRecord(old.data(), version);
        if (i == 0) record.notice = kEventFileVersion;
        AppendRecord(out, record);
    }
    files.Close(file);
    return true;
}

// ---- Compression ----------------------------------------------------------------------

// The event file without its free records. False when the header cannot be read.
bool BuildCompressedFile(Store store, Bytes& out) {
    const EventRecord& current = store.state().CurrentEvent;
    EventScan scan(store, EventFileKind::Events, 0);
    std::int32_t n = 0;
    if (!scan.Next(n)) return false;
    AppendRecord(out, current);
    while (scan.Next(n)) {
        if (current.inUse != 0) AppendRecord(out, current);
    }
    return true;
}

std::int32_t RecordsAfterHeader(std::int64_t length) {
    std::int64_t records = length / static_cast<std::int64_t>(kEventRecordSize) - 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(records, 0, INT32_MAX));
}

}  // namespace

bool FileOpens(Files& files, const char* name) {
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return false;
    files.Close(file);
    return true;
}

bool CreateEventFile(Files& files) { return CreateWholeFile(files, kEventFileName, EventHeaderBytes()); }

void CreateCompanionFiles(Files& files) {
    struct Companion {
        const char* name;
        Bytes bytes;
    };
    const Companion companions[] = {
        {kSavedEventFileName, EventHeaderBytes()},
        {kClientFileName, ClientHeaderBytes()},
        {kComputerLogFileName, ComputerLogHeaderBytes()},
    };
    for (const Companion& companion : companions) {
        if (!FileOpens(files, companion.name)) CreateWholeFile(files, companion.name, companion.bytes);
    }
}

std::int32_t CountEventRecords(Files& files) {
    FileHandle file = files.Open(kEventFileName, OpenMode::Read);
    if (file == kFileError) return 0;
    std::int64_t length = files.Seek(file, 0, SeekFrom::End);
    files.Close(file);
    return RecordsAfterHeader(length);
}

bool CanConvertFormat(int version) { return OldRecordSize(version) != 0; }

int ConvertEventFile(Files& files, const char* name, int version) {
    if (!CanConvertFormat(version)) return 0;
    Bytes converted;
    if (!BuildConvertedFile(files, name, version, converted)) return 0;
    return ReplaceWholeFile(files, name, converted) ? 1 : 0;
}

namespace {

// The format an event file's header names, read from the start of the open file.
int FormatAtStart(Files& files, FileHandle file) {
    std::array<std::uint8_t, kNoticeFieldSize> notice{};
    std::int64_t got = files.Read(file, notice.data(), notice.size());
    if (got != static_cast<std::int64_t>(notice.size())) return 0;
    // The number the notice starts with, as atol reads it; any format past these ends is
    // one Kiv does not know.
    std::size_t i = 0;
    while (i < notice.size() && (notice[i] == ' ' || notice[i] == '\t')) ++i;
    bool negative = i < notice.size() && notice[i] == '-';
    if (i < notice.size() && (notice[i] == '-' || notice[i] == '+')) ++i;
    long number = 0;
    for (; i < notice.size() && notice[i] >= '0' && notice[i] <= '9'; ++i)
        number = std::min(number * 10 + (notice[i] - '0'), 1000000L);
    return static_cast<int>(negative ? -number : number);
}

}  // namespace

int EventFileFormat(Files& files, const char* name) {
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return -1;
    int format = FormatAtStart(files, file);
    files.Close(file);
    return format;
}

bool DataFilesFound::NeedConverting() const {
    return eventsFormat != kCurrentEventFormat || CanConvertFormat(savedFormat);
}

DataFilesFound FindDataFiles(Files& files) {
    DataFilesFound found;
    if (FileHandle file = files.Open(kEventFileName, OpenMode::Read); file != kFileError) {
        found.eventsOpen = true;
        found.eventsFormat = FormatAtStart(files, file);
        found.eventRecords = RecordsAfterHeader(files.Seek(file, 0, SeekFrom::End));
        files.Close(file);
    }
    found.savedFormat = EventFileFormat(files, kSavedEventFileName);
    found.clientsOpen = FileOpens(files, kClientFileName);
    found.computerLogOpens = FileOpens(files, kComputerLogFileName);
    return found;
}

EventFileCheck CheckEventFile(Files& files, const char* name) {
    EventFileCheck check;
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) {
        check.state = files.Exists(name) ? EventFileState::Unopenable : EventFileState::Missing;
        return check;
    }
    // One opening: the header's format from the start, then the length.
    check.format = FormatAtStart(files, file);
    std::int64_t length = files.Seek(file, 0, SeekFrom::End);
    files.Close(file);
    const bool wholeHeader = length >= static_cast<std::int64_t>(kEventRecordSize);
    if (length < 0) check.state = EventFileState::Unopenable;
    else if (length == 0) check.state = EventFileState::Empty;
    else if (check.format == kCurrentEventFormat && wholeHeader) check.state = EventFileState::Usable;
    else if (length < static_cast<std::int64_t>(kNoticeFieldSize) || check.format == kCurrentEventFormat)
        check.state = EventFileState::Short;
    else if (CanConvertFormat(check.format)) check.state = EventFileState::OldFormat;
    else check.state = EventFileState::Foreign;
    return check;
}

bool ConvertEventFiles(Files& files) {
    int events = EventFileFormat(files, kEventFileName);
    if (events != kCurrentEventFormat && ConvertEventFile(files, kEventFileName, events) != 1) return false;
    int saved = EventFileFormat(files, kSavedEventFileName);
    return !CanConvertFormat(saved) || ConvertEventFile(files, kSavedEventFileName, saved) == 1;
}

bool CompressEvents(Store store) {
    Bytes compressed;
    return BuildCompressedFile(store, compressed) && ReplaceWholeFile(store.files(), kEventFileName, compressed);
}

}  // namespace kiv
