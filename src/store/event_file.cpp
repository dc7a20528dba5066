#include "store/event_file.h"

#include <algorithm>
#include <new>

#include "platform/files.h"
#include "store/store_state.h"

namespace kiv {

namespace {

constexpr std::int64_t kRecordSize = static_cast<std::int64_t>(kEventRecordSize);
// The free-record search of WriteEvent reads this many records at a time.
constexpr std::size_t kSearchChunkRecords = 256;

std::int64_t RecordOffset(std::int64_t n) { return kRecordSize * n; }

bool SeekTo(Files& files, FileHandle file, std::int64_t offset) {
    return offset >= 0 && files.Seek(file, offset, SeekFrom::Start) == offset;
}

bool IsFreeRecord(const std::uint8_t* bytes) {
    return bytes[kInUseOffset] == 0 && bytes[kInUseOffset + 1] == 0;
}

int ReadRecord(Store store, EventFileKind which, std::int32_t n) {
    Files& files = store.files();
    FileHandle file = files.Open(EventFileName(which), OpenMode::Read);
    if (file == kFileError) return 0;
    EventBytes bytes{};
    std::int64_t got = SeekTo(files, file, RecordOffset(n)) ? files.Read(file, bytes.data(), bytes.size()) : -1;
    files.Close(file);
    if (got == kRecordSize) {
        DecodeEvent(bytes.data(), store.state().CurrentEvent);
        return 1;
    }
    if (got > 0) OverlayEventBytes(store.state().CurrentEvent, bytes.data(), static_cast<std::size_t>(got));
    return 0;
}

// Writes CurrentEvent at the position and closes the file. When numberAs is not 0, the
// record number is set to it once the position is reached, before the record is written.
bool WriteCurrentAndClose(Store store, FileHandle file, std::int64_t offset, std::int32_t numberAs = 0) {
    Files& files = store.files();
    EventRecord& current = store.state().CurrentEvent;
    bool whole = false;
    if (SeekTo(files, file, offset)) {
        if (numberAs != 0) current.recordNumber = numberAs;
        EventBytes bytes = EncodeEvent(current);
        whole = files.Write(file, bytes.data(), bytes.size()) == kRecordSize;
    }
    bool closed = files.Close(file);
    return whole && closed;
}

// The first record after the header whose inUse is 0; else the number of the first record
// that could not be read whole, which is where a new record goes.
std::int32_t FindFreeRecord(Files& files, FileHandle file) {
    std::vector<std::uint8_t> chunk(kSearchChunkRecords * kEventRecordSize);
    std::int32_t k = 1;
    if (!SeekTo(files, file, RecordOffset(k))) return k;
    for (;;) {
        std::int64_t got = files.Read(file, chunk.data(), chunk.size());
        std::int64_t whole = got > 0 ? got / kRecordSize : 0;
        for (std::int64_t i = 0; i < whole; ++i, ++k) {
            if (IsFreeRecord(chunk.data() + i * kRecordSize)) return k;
        }
        if (got != static_cast<std::int64_t>(chunk.size())) return k;
    }
}

// Where an appended record goes: after the last whole record, and never over the header.
// A partial record at the end is a damaged tail that no read ever returns; writing after
// it would shift every record that follows out of place.
std::int64_t AppendOffset(std::int64_t size) {
    return std::max(kRecordSize, size - size % kRecordSize);
}

bool AppendRecord(Store store, EventFileKind which) {
    Files& files = store.files();
    FileHandle file = files.Open(EventFileName(which), OpenMode::ReadWrite);
    if (file == kFileError) return false;
    std::int64_t size = files.Seek(file, 0, SeekFrom::End);
    if (size < 0) {
        files.Close(file);
        return false;
    }
    return WriteCurrentAndClose(store, file, AppendOffset(size));
}

}  // namespace

const char* EventFileName(EventFileKind which) {
    return which == EventFileKind::Saved ? kSavedEventFileName : kEventFileName;
}

int ReadEvent(Store store, std::int32_t n) { return ReadRecord(store, EventFileKind::Events, n); }

int ReadSavedEvent(Store store, std::int32_t n) { return ReadRecord(store, EventFileKind::Saved, n); }

bool WriteEvent(Store store, std::int32_t n) {
    Files& files = store.files();
    FileHandle file = files.Open(kEventFileName, OpenMode::ReadWrite);
    if (file == kFileError) return false;
    std::int32_t k = n;
    if (n == 0) {
        k = FindFreeRecord(files, file);
    } else if (n < 0) {
        files.Close(file);
        return false;
    }
    return WriteCurrentAndClose(store, file, RecordOffset(k), k);
}

bool AppendEvent(Store store) { return AppendRecord(store, EventFileKind::Events); }

bool AppendSavedEvent(Store store) { return AppendRecord(store, EventFileKind::Saved); }

EventScan::EventScan(Store store, EventFileKind which, std::int32_t first)
    : store_(store), which_(which), next_(first) {
    Files& files = store.files();
    FileHandle file = files.Open(EventFileName(which), OpenMode::Read);
    if (file == kFileError) {
        opened_ = false;
        ended_ = true;
        return;
    }
    std::int64_t size = files.Seek(file, 0, SeekFrom::End);
    if (size > 0 && SeekTo(files, file, 0)) {
        try {
            bytes_.resize(static_cast<std::size_t>(size));
            std::int64_t got = files.Read(file, bytes_.data(), bytes_.size());
            // What arrived is the file as this scan sees it: a short read ends the scan there.
            bytes_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        } catch (const std::bad_alloc&) {
            std::vector<std::uint8_t>().swap(bytes_);
            recordByRecord_ = true;
        } catch (const std::length_error&) {
            std::vector<std::uint8_t>().swap(bytes_);
            recordByRecord_ = true;
        }
    }
    files.Close(file);
}

bool EventScan::Next(std::int32_t& n) {
    n = next_;
    if (ended_) return false;
    bool whole = recordByRecord_ ? NextFromFile(n) : NextFromBuffer(n);
    if (!whole) {
        ended_ = true;
        return false;
    }
    ++next_;
    return true;
}

int EventScan::Read(std::int32_t n) {
    if (!opened_) return 0;
    return (recordByRecord_ ? NextFromFile(n) : NextFromBuffer(n)) ? 1 : 0;
}

bool EventScan::NextFromFile(std::int32_t n) { return ReadRecord(store_, which_, n) == 1; }

bool EventScan::NextFromBuffer(std::int32_t n) {
    if (n < 0) return false;
    std::int64_t offset = RecordOffset(n);
    std::int64_t size = static_cast<std::int64_t>(bytes_.size());
    if (offset >= size) return false;
    const std::uint8_t* at = bytes_.data() + offset;
    if (size - offset < kRecordSize) {
        OverlayEventBytes(store_.state().CurrentEvent, at, static_cast<std::size_t>(size - offset));
        return false;
    }
    DecodeEvent(at, store_.state().CurrentEvent);
    return true;
}

}  // namespace kiv
