// The block-wise scan of an event file over a file of any bytes, measured against what
// ReadEvent and ReadSavedEvent give record by record for the same file. Input: one byte
// of settings (bits 0-2: the first record number, from -2 to 5; bit 3: "kiv.sav" rather
// than "kiv.d8a"; bit 4: no file at all; bits 5-7: records a block, 0 for the scan's own
// size, else 1 to 7), then the file's bytes.
#include <cstddef>
#include <cstdint>

#include "app/program.h"
#include "store/event_file.h"
#include "store/event_record.h"
#include "support/fuzz_check.h"
#include "support/memory_files.h"

namespace kiv::fuzz {
namespace {

// What CurrentEvent holds before the scan, so that a partial last record's overlay shows.
EventRecord StartRecord() {
    EventRecord record;
    record.notice = "held before the scan";
    record.inUse = 1;
    record.month = 12;
    record.day = 31;
    record.year = 1999;
    record.earlyDays = 14;
    record.reserved = {1, 2, 3};
    record.recordNumber = 77;
    record.category = 9;
    record.priority = 5;
    return record;
}

int ReadOne(Program& kiv, EventFileKind which, std::int32_t n) {
    return which == EventFileKind::Saved ? ReadSavedEvent(kiv, n) : ReadEvent(kiv, n);
}

void CheckScan(EventFileKind which, std::int32_t first, std::int32_t blockRecords, const MemoryFiles::Bytes* file) {
    const char* name = EventFileName(which);
    MemoryFiles scannedFiles;
    MemoryFiles directFiles;
    if (file) {
        scannedFiles.Put(name, *file);
        directFiles.Put(name, *file);
    }
    Program scanned;
    scanned.platform.files = &scannedFiles;
    scanned.store.CurrentEvent = StartRecord();
    Program direct;
    direct.platform.files = &directFiles;
    direct.store.CurrentEvent = StartRecord();

    EventScan scan(scanned, which, first, blockRecords);
    bool oneBlock = !file || file->size() < static_cast<std::size_t>(blockRecords) * kEventRecordSize;
    if (oneBlock) {
        Require(scannedFiles.OpenHandles() == 0, "a scan of one block closes its file before the first record");
        // The file changes under the running scan: the scan goes on with the file as it was read.
        if (file) scannedFiles.Put(name, MemoryFiles::Bytes(file->size() + 3 * kEventRecordSize, 0xA5));
    }

    std::int32_t tried = first;
    for (;; ++tried) {
        std::int32_t n = -100;
        bool whole = scan.Next(n);
        Require(n == tried, "Next names the record it tried");
        int read = ReadOne(direct, which, tried);
        Require(whole == (read == 1), "Next answers as a read of the same record");
        Require(scanned.store.CurrentEvent == direct.store.CurrentEvent, "Next fills CurrentEvent as a read does");
        if (!whole) break;
    }
    const EventRecord atEnd = scanned.store.CurrentEvent;
    for (int again = 0; again < 2; ++again) {
        std::int32_t n = -100;
        Require(!scan.Next(n), "after the end every call answers false");
        Require(n == tried, "after the end Next names the record that ended the scan");
        Require(scanned.store.CurrentEvent == atEnd, "after the end CurrentEvent is left alone");
    }
    Require(directFiles.OpenHandles() == 0, "no read leaves its file open");
    if (first >= 0) Require(scannedFiles.OpenHandles() == 0, "a scan that reached the file's end closed it");
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    std::uint8_t settings = size > 0 ? data[0] : 0;
    const std::int32_t first = static_cast<std::int32_t>(settings & 7) - 2;
    const EventFileKind which = (settings & 8) ? EventFileKind::Saved : EventFileKind::Events;
    const bool missing = (settings & 16) != 0;
    const std::int32_t blockBits = (settings >> 5) & 7;
    const std::int32_t blockRecords = blockBits == 0 ? EventScan::kBlockRecords : blockBits;
    const fuzz::MemoryFiles::Bytes file(size > 0 ? data + 1 : data, data + size);
    fuzz::CheckScan(which, first, blockRecords, missing ? nullptr : &file);
    return 0;
}
