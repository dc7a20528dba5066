#include "store/event_file.h"

#include <algorithm>
#include <new>

#include "platform/files.h"
#include "store/record_file.h"
#include "store/store_state.h"

namespace kiv {

namespace {

constexpr std::int64_t kRecordSize = static_cast<std::int64_t>(kEventRecordSize);
// The free-record search of WriteEvent reads this many records at a time.
constexpr std::size_t kSearchChunkRecords = 256;

std::int64_t RecordOffset(std::int64_t n) { return kRecordSize * n; }

bool IsFreeRecord(const std::uint8_t* bytes) { return bytes[kInUseOffset] == 0 && bytes[kInUseOffset + 1] == 0; }

// Reads up to one record's bytes at record n; the count read, or -1.
std::int64_t ReadRecordBytes(Files& files, EventFileKind which, std::int32_t n, EventBytes& bytes) {
    FileHandle file = files.Open(EventFileName(which), OpenMode::Read);
    if (file == kFileError) return -1;
    std::int64_t got = SeekTo(files, file, RecordOffset(n)) ? files.Read(file, bytes.data(), bytes.size()) : -1;
    files.Close(file);
    return got;
}

int ReadRecord(Store store, EventFileKind which, std::int32_t n) {
    EventBytes bytes{};
    std::int64_t got = ReadRecordBytes(store.files(), which, n, bytes);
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
std::int64_t AppendOffset(std::int64_t size) { return std::max(kRecordSize, size - size % kRecordSize); }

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

bool EventStillHolds(Store store, std::int32_t n, const EventRecord& read) {
    EventBytes bytes{};
    if (n <= 0 || ReadRecordBytes(store.files(), EventFileKind::Events, n, bytes) != kRecordSize) return false;
    return DecodeEvent(bytes) == read;
}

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

EventAdder::EventAdder(Store store, bool afterLast, OpenMode mode)
    : store_(store), writable_(mode == OpenMode::ReadWrite) {
    Files& files = store.files();
    FileHandle file = files.Open(kEventFileName, mode);
    if (file == kFileError) return;
    std::int64_t size = files.Seek(file, 0, SeekFrom::End);
    if (size < 0) {
        files.Close(file);
        return;
    }
    file_ = file;
    nextAfterLast_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(AppendOffset(size) / kRecordSize, std::int64_t{kLastEventRecord} + 1));
    if (afterLast) return;
    std::vector<std::uint8_t> chunk(kSearchChunkRecords * kEventRecordSize);
    std::int32_t k = 1;
    if (!SeekTo(files, file, RecordOffset(k))) return;
    while (k < nextAfterLast_) {
        std::int64_t got = files.Read(file, chunk.data(), chunk.size());
        std::int64_t whole = got > 0 ? got / kRecordSize : 0;
        for (std::int64_t i = 0; i < whole && k < nextAfterLast_; ++i, ++k)
            if (IsFreeRecord(chunk.data() + i * kRecordSize)) free_.push_back(k);
        if (got != static_cast<std::int64_t>(chunk.size())) break;
    }
}

EventAdder::~EventAdder() { Close(); }

std::int32_t EventAdder::Room() const {
    if (file_ == -1) return 0;
    return static_cast<std::int32_t>(free_.size() - nextFree_) + (kLastEventRecord + 1 - nextAfterLast_);
}

EventAdder::Result EventAdder::Add() {
    if (file_ == -1 || !writable_) return Result::Failed;
    bool reused = nextFree_ < free_.size();
    std::int32_t k = reused ? free_[nextFree_] : nextAfterLast_;
    if (k > kLastEventRecord) return Result::Full;
    Files& files = store_.files();
    EventRecord& current = store_.state().CurrentEvent;
    if (!SeekTo(files, file_, RecordOffset(k))) return Result::Failed;
    current.recordNumber = k;
    EventBytes bytes = EncodeEvent(current);
    if (files.Write(file_, bytes.data(), bytes.size()) != kRecordSize) return Result::Failed;
    if (reused) ++nextFree_;
    else ++nextAfterLast_;
    return Result::Written;
}

bool EventAdder::Close() {
    if (file_ == -1) return true;
    bool closed = store_.files().Close(file_);
    file_ = -1;
    return closed;
}

EventScan::EventScan(Store store, EventFileKind which, std::int32_t first, std::int32_t blockRecords)
    : store_(store), next_(first) {
    blockBytes_ = static_cast<std::size_t>(std::max(blockRecords, 1)) * kEventRecordSize;
    FileHandle file = store.files().Open(EventFileName(which), OpenMode::Read);
    if (file == kFileError) {
        opened_ = false;
        ended_ = true;
        return;
    }
    file_ = file;
    // A block no larger than the file, with room for one record more: a read that fills
    // less than the block is the end, so a file that fits is read whole by one read.
    std::int64_t size = store.files().Seek(file, 0, SeekFrom::End);
    if (size >= 0)
        blockBytes_ = std::min(blockBytes_, static_cast<std::size_t>(size / kRecordSize + 1) * kEventRecordSize);
    try {
        block_ = std::make_unique_for_overwrite<std::uint8_t[]>(blockBytes_);
    } catch (const std::bad_alloc&) {
        // No room for a large block: a record at a time reads the same.
        blockBytes_ = kEventRecordSize;
        block_ = std::make_unique_for_overwrite<std::uint8_t[]>(blockBytes_);
    }
    ReadBlock();
}

EventScan::~EventScan() { CloseFile(); }

void EventScan::CloseFile() {
    if (file_ == -1) return;
    store_.files().Close(file_);
    file_ = -1;
}

// The block after the current one; the last when the read comes up short (the end of
// the file, or a read that failed part way: the scan sees the file up to there). A file
// that fits in the first block is closed at once; a longer one stays open for Read.
void EventScan::ReadBlock() {
    Files& files = store_.files();
    blockStart_ += static_cast<std::int64_t>(blockSize_);
    std::int64_t got = SeekTo(files, file_, blockStart_) ? files.Read(file_, block_.get(), blockBytes_) : -1;
    blockSize_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (blockSize_ < blockBytes_) {
        lastBlock_ = true;
        if (blockStart_ == 0) CloseFile();
    }
}

int EventScan::FromBlock(std::int32_t n, bool& inBlock) {
    std::int64_t at = RecordOffset(n) - blockStart_;
    std::int64_t size = static_cast<std::int64_t>(blockSize_);
    inBlock = at >= 0 && at < size;
    if (!inBlock) return 0;
    if (size - at < kRecordSize) {
        OverlayEventBytes(store_.state().CurrentEvent, block_.get() + at, static_cast<std::size_t>(size - at));
        return 0;
    }
    DecodeEvent(block_.get() + at, store_.state().CurrentEvent);
    return 1;
}

bool EventScan::Next(std::int32_t& n) {
    n = next_;
    if (ended_ || n < 0) {
        ended_ = true;
        return false;
    }
    std::int64_t offset = RecordOffset(n);
    while (!lastBlock_ && offset >= blockStart_ + static_cast<std::int64_t>(blockSize_)) ReadBlock();
    bool inBlock = false;
    if (FromBlock(n, inBlock) != 1) {
        ended_ = true;
        return false;
    }
    ++next_;
    return true;
}

int EventScan::Read(std::int32_t n) {
    if (!opened_ || n < 0) return 0;
    bool inBlock = false;
    int whole = FromBlock(n, inBlock);
    if (inBlock) return whole;
    // Past a file that fit in its first block there is nothing more to read.
    if (file_ == -1) return 0;
    Files& files = store_.files();
    EventBytes bytes{};
    std::int64_t got = SeekTo(files, file_, RecordOffset(n)) ? files.Read(file_, bytes.data(), bytes.size()) : -1;
    if (got == kRecordSize) {
        DecodeEvent(bytes.data(), store_.state().CurrentEvent);
        return 1;
    }
    if (got > 0) OverlayEventBytes(store_.state().CurrentEvent, bytes.data(), static_cast<std::size_t>(got));
    return 0;
}

}  // namespace kiv
