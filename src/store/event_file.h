// The event file "kiv.d8a" and the old-event file "kiv.sav": 61-byte records addressed by
// number (record n at byte 61 * n), record 0 a header holding the format version "7".
//
// Every operation opens its file, does its work through CurrentEvent and closes the file
// again; no file stays open between operations, and none of them creates a file. The
// writers take no lock themselves: their caller holds the data folder's lock around the
// whole change (Files::LockFolder).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/files.h"
#include "store/event_record.h"
#include "store/store.h"

namespace kiv {

enum class EventFileKind { Events, Saved };

inline constexpr const char* kEventFileName = "kiv.d8a";
inline constexpr const char* kSavedEventFileName = "kiv.sav";
inline constexpr const char* kEventFileVersion = "7";

const char* EventFileName(EventFileKind which);

// Reads record n of "kiv.d8a" into CurrentEvent. 1 when the whole record was read; 0 when
// the file did not open, n is out of reach or fewer than 61 bytes arrived. At or past the
// end CurrentEvent stays as it was; a partial last record overwrites its first bytes.
int ReadEvent(Store store, std::int32_t n);
// The same on "kiv.sav".
int ReadSavedEvent(Store store, std::int32_t n);

// Whether record n of "kiv.d8a" still holds the event as it was read: false when it
// holds another (another copy of Kiv changed or compressed the file meanwhile) or cannot
// be read whole. CurrentEvent is left alone. Asked under the data folder's lock, right
// before writing a record that was chosen or read earlier.
bool EventStillHolds(Store store, std::int32_t n, const EventRecord& read);

// Writes CurrentEvent as record n (n > 0), or for n = 0 into the first free record after
// the header, else after the last whole record. Sets CurrentEvent's recordNumber to the
// number written once its position is reached. True when all 61 bytes reached the file;
// false when the file did not open, the position could not be reached (nothing written,
// the number left as it was; a negative n is such a position), the write came up short
// (part of the record may be written) or the file did not close cleanly.
bool WriteEvent(Store store, std::int32_t n);

// Writes CurrentEvent unchanged after the last whole record of "kiv.d8a" (a damaged
// partial tail is overwritten; the header is never). True when all 61 bytes were written
// and the file closed cleanly.
bool AppendEvent(Store store);
// The same on "kiv.sav".
bool AppendSavedEvent(Store store);

// The highest record number an event can have: the lists show four digits of it.
inline constexpr std::int32_t kLastEventRecord = 9999;

// Adds many events to "kiv.d8a" with the file open the whole time, each where WriteEvent(0)
// (first free record) or, with afterLast, AppendEvent would put it: the free records are
// found in one read of the file and taken in order, then the records after the last one.
// No record gets a number above kLastEventRecord. The caller holds the data folder's lock
// from the moment it read the file's events until the last Add.
class EventAdder {
public:
    enum class Result { Written, Full, Failed };

    // Opened for reading only, it tells the room there is and adds nothing.
    EventAdder(Store store, bool afterLast, OpenMode mode = OpenMode::ReadWrite);
    ~EventAdder();
    EventAdder(const EventAdder&) = delete;
    EventAdder& operator=(const EventAdder&) = delete;

    // False when the file did not open for writing (nothing can be added).
    bool opened() const { return file_ != -1; }
    // How many more events fit under kLastEventRecord.
    std::int32_t Room() const;
    // Writes CurrentEvent as the next new record and sets its record number. Full when no
    // number is left (nothing written); Failed when the record did not reach the file whole.
    Result Add();
    // Closes the file; false when that failed (what was written may not have reached it).
    bool Close();

private:
    Store store_;
    int file_ = -1;
    bool writable_ = false;
    std::vector<std::int32_t> free_;  // free records, in order
    std::size_t nextFree_ = 0;
    std::int32_t nextAfterLast_ = 1;  // the record after the last whole one
};

// A scan of an event file that reads it in large blocks, each once. Next(n) does what
// ReadEvent(n) (or ReadSavedEvent(n)) would do for n = first, first + 1, ... against the
// file as it is read: it fills CurrentEvent and answers true for a whole record, and
// answers false at the end, where a partial last record overwrites the first bytes of
// CurrentEvent just as ReadEvent does. n is set to the number of the record tried. After
// the first false every further call answers false and leaves CurrentEvent alone. A file
// that cannot be opened gives false at once; a read that comes up short is the end.
//
//     EventScan scan(kiv, EventFileKind::Events);
//     for (std::int32_t n; scan.Next(n);) {
//         if (kiv.store.CurrentEvent.inUse == 0) continue;
//         ...
//     }
//
// Read(n) reads any record of the same file in any order: it does what ReadEvent(n) (or
// ReadSavedEvent(n)) would do, against the file the scan has open, and answers the same.
//
// The scan keeps the file open from block to block until it is destroyed; a file that
// fits in one block is closed before the first record. Either way a file that another
// copy of Kiv replaces meanwhile is read on as it was. Its memory is one block, however
// large the file, and no larger than the file (and one record more) as it was opened.
class EventScan {
public:
    // About 60 KiB of records a block: small enough to stay in the processor's cache from
    // block to block, large enough that a read costs little beside its records.
    static constexpr std::int32_t kBlockRecords = 1024;

    EventScan(Store store, EventFileKind which, std::int32_t first = 1, std::int32_t blockRecords = kBlockRecords);
    ~EventScan();
    EventScan(const EventScan&) = delete;
    EventScan& operator=(const EventScan&) = delete;

    bool Next(std::int32_t& n);
    int Read(std::int32_t n);

private:
    void ReadBlock();
    void CloseFile();
    // Record n from the current block: 1 whole, 0 partial (overlaid) or not in the block.
    int FromBlock(std::int32_t n, bool& inBlock);

    Store store_;
    // The bytes of the file from blockStart_ on: blockSize_ of room for blockBytes_, never
    // zero-filled first (a read fills what is used).
    std::unique_ptr<std::uint8_t[]> block_;
    std::size_t blockSize_ = 0;
    std::int64_t blockStart_ = 0;
    std::size_t blockBytes_;
    int file_ = -1;           // open unless the file fit in the first block
    bool lastBlock_ = false;  // the file ends with block_
    std::int32_t next_;
    bool opened_ = true;
    bool ended_ = false;
};

}  // namespace kiv
