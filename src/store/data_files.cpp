#include "store/data_files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"
#include "common/notify_box.h"
#include "common/number_text.h"
#include "platform/files.h"
#include "platform/ui/ui.h"
#include "settings/options.h"
#include "store/event_file.h"
#include "store/event_record.h"
#include "store/whole_file.h"

namespace kiv {

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kCaption = "Date Kiv";
constexpr int kCurrentVersion = 7;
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

bool FileOpens(Files& files, const char* name) {
    FileHandle file = files.Open(name, OpenMode::Read);
    if (file == kFileError) return false;
    files.Close(file);
    return true;
}

// Creates each companion file that does not open; one that cannot be made is skipped.
void CreateCompanionFiles(Program& kiv) {
    struct Companion {
        const char* name;
        Bytes bytes;
    };
    const Companion companions[] = {
        {kSavedEventFileName, EventHeaderBytes()},
        {kClientFileName, ClientHeaderBytes()},
        {kComputerLogFileName, ComputerLogHeaderBytes()},
    };
    Files& files = kiv.files();
    for (const Companion& companion : companions) {
        if (!FileOpens(files, companion.name)) CreateWholeFile(files, companion.name, companion.bytes);
    }
}

// The create step of a first start: the event file with its header, then the first-run
// options saved whole. True only when both worked.
bool CreateEventFile(Program& kiv, WindowHandle owner) {
    Ui& ui = kiv.ui();
    ui.SetCursor(CursorKind::Hourglass);
    bool created = CreateWholeFile(kiv.files(), kEventFileName, EventHeaderBytes());
    bool saved = false;
    if (created) {
        SetFirstRunOptions(kiv);
        saved = SaveOptions(kiv, owner) == 1;
    }
    ui.SetCursor(CursorKind::Arrow);
    return created && saved;
}

// The missing event file: ask, create it, or make the program quit (false).
bool OfferNewEventFile(Program& kiv, WindowHandle owner) {
    Ui& ui = kiv.ui();
    ui.Beep();
    int answer = ui.MessageBox(owner, "Data File NOT Located. Create It ?", kCaption, MbIcon::Question,
                               MbButtons::OkCancel);
    if (answer == IDOK && CreateEventFile(kiv, owner)) return true;
    ui.MessageBox(owner, "Data/Option File MUST Be Created", kCaption, MbIcon::Stop, MbButtons::Ok);
    return false;
}

// The decimal number the header's notice starts with; 0 when the header cannot be read
// whole (an empty or truncated file), however many of its bytes arrived.
int EventFileVersion(Program& kiv) {
    if (ReadEvent(kiv, 0) != 1) return 0;
    long version = ReadNumber(kiv.store.CurrentEvent.notice);
    return static_cast<int>(std::clamp<long>(version, -1000000, 1000000));
}

// The number of event records after the header.
std::int32_t CountEventRecords(Files& files) {
    FileHandle file = files.Open(kEventFileName, OpenMode::Read);
    if (file == kFileError) return 0;
    std::int64_t length = files.Seek(file, 0, SeekFrom::End);
    files.Close(file);
    std::int64_t records = length / static_cast<std::int64_t>(kEventRecordSize) - 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(records, 0, INT32_MAX));
}

// ---- Conversion -----------------------------------------------------------------------

// The record size of an older format; 0 for a format Kiv cannot convert.
std::size_t OldRecordSize(int version) {
    if (version == 1) return 55;
    if (version == 2) return 59;
    return 0;
}

std::uint16_t ReadLe16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// An older record mapped field by field: the fields up to the record number sit at the
// same offsets; the 16-bit record number widens keeping its sign; version 1 had no
// category and priority and gets "General/Misc." and the lowest priority.
EventRecord ConvertRecord(const std::uint8_t* old, int version) {
    EventRecord record;
    std::size_t length = 0;
    while (length < kNoticeFieldSize && old[kNoticeOffset + length] != 0) ++length;
    record.notice.assign(reinterpret_cast<const char*>(old + kNoticeOffset), length);
    record.inUse = static_cast<std::int16_t>(ReadLe16(old + kInUseOffset));
    record.month = static_cast<std::int8_t>(old[kMonthOffset]);
    record.day = static_cast<std::int8_t>(old[kDayOffset]);
    record.year = static_cast<std::int16_t>(ReadLe16(old + kYearOffset));
    record.earlyDays = static_cast<std::int8_t>(old[kEarlyDaysOffset]);
    for (std::size_t i = 0; i < record.reserved.size(); ++i) record.reserved[i] = old[kReservedOffset + i];
    record.recordNumber = static_cast<std::int16_t>(ReadLe16(old + kRecordNumberOffset));
    if (version == 1) {
        record.category = 8;
        record.priority = 1;
    } else {
        record.category = ReadLe16(old + 55);
        record.priority = static_cast<std::int16_t>(ReadLe16(old + 57));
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

// The event file without its free records: the header, then every record in use, in
// order and unchanged. False when the header cannot be read.
bool BuildCompressedFile(Program& kiv, Bytes& out) {
    EventScan scan(kiv, EventFileKind::Events, 0);
    std::int32_t n = 0;
    if (!scan.Next(n)) return false;
    AppendRecord(out, kiv.store.CurrentEvent);
    while (scan.Next(n)) {
        if (kiv.store.CurrentEvent.inUse != 0) AppendRecord(out, kiv.store.CurrentEvent);
    }
    return true;
}

bool CompressEvents(Program& kiv) {
    Bytes compressed;
    return BuildCompressedFile(kiv, compressed) && ReplaceWholeFile(kiv.files(), kEventFileName, compressed);
}

void ReportCompression(Program& kiv, WindowHandle owner, bool compressed) {
    if (compressed) {
        kiv.ui().MessageBox(owner, "Your Event File Was Compressed", kCaption, MbIcon::Information, MbButtons::Ok);
    } else {
        kiv.ui().MessageBox(owner, "An Error Occurred\r\nYour Event File Was NOT Compressed", kCaption,
                            MbIcon::Exclamation, MbButtons::Ok);
    }
}

}  // namespace

std::int32_t PrepareDataFiles(Program& kiv, WindowHandle owner) {
    Files& files = kiv.files();
    std::int32_t records = 0;
    if (!FileOpens(files, kEventFileName)) {
        if (!OfferNewEventFile(kiv, owner)) return -1;
    } else {
        int version = EventFileVersion(kiv);
        if (version != kCurrentVersion && ConvertOldFiles(kiv, owner, version) == 0) return -1;
        records = CountEventRecords(files);
    }
    CreateCompanionFiles(kiv);
    return records;
}

int ConvertOldFiles(Program& kiv, WindowHandle owner, int version) {
    Ui& ui = kiv.ui();
    ui.Beep();
    int answer = ui.MessageBox(owner, "An OLD Data Format Was Located. Convert It ?", kCaption, MbIcon::Question,
                               MbButtons::OkCancel);
    bool converted = false;
    if (answer == IDOK) {
        ui.SetCursor(CursorKind::Hourglass);
        converted = ConvertEventFile(kiv, kEventFileName, version) == 1 &&
                    ConvertEventFile(kiv, kSavedEventFileName, version) == 1;
        ui.SetCursor(CursorKind::Arrow);
    }
    if (!converted) {
        ui.MessageBox(owner, "Your Data Must Be Converted Before You Proceed", kCaption, MbIcon::Exclamation,
                      MbButtons::Ok);
    }
    return converted ? 1 : 0;
}

int ConvertEventFile(Program& kiv, const char* name, int version) {
    if (OldRecordSize(version) == 0) return 0;
    Files& files = kiv.files();
    Bytes converted;
    if (!BuildConvertedFile(files, name, version, converted)) return 0;
    return ReplaceWholeFile(files, name, converted) ? 1 : 0;
}

void CompressEventFile(Program& kiv, WindowHandle owner) {
    Ui& ui = kiv.ui();
    if (ui.MessageBox(owner, "Compress Event File", kCaption, MbIcon::Question, MbButtons::OkCancel) != IDOK) return;
    NotifyBox(kiv, kNoWindow, "Compressing Event File", "kiv", kiv.app.InstanceHandle);
    ui.SetCursor(CursorKind::Hourglass);
    bool compressed = CompressEvents(kiv);
    CloseNotifyBox(kiv);
    ui.SetCursor(CursorKind::Arrow);
    ReportCompression(kiv, owner, compressed);
}

}  // namespace kiv
