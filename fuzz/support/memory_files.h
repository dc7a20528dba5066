// Files held in memory, for the fuzz targets: the readers run through the same Files
// interface as on the disk, without a system call per record, so that a target runs
// many thousand inputs a second. The calls answer as the POSIX files do: opening never
// creates, creating truncates, a seek may pass the end (a read there gets 0 bytes, a
// write there fills the gap with zeros), a handle opened for reading refuses writes,
// Rename never replaces an existing file and Replace does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"

namespace kiv::fuzz {

class MemoryFiles : public Files {
public:
    using Bytes = std::vector<std::uint8_t>;

    void Put(const std::string& name, Bytes bytes) { files_[name] = std::move(bytes); }
    void Put(const std::string& name, const std::uint8_t* data, std::size_t size) {
        Put(name, Bytes(data, data + size));
    }
    const Bytes* Find(const std::string& name) const {
        auto found = files_.find(name);
        return found == files_.end() ? nullptr : &found->second;
    }
    std::size_t OpenHandles() const { return open_.size(); }

    FileHandle Open(const std::string& name, OpenMode mode) override {
        if (files_.count(name) == 0) return kFileError;
        return Adopt(name, mode == OpenMode::ReadWrite);
    }

    FileHandle Create(const std::string& name) override {
        files_[name].clear();
        return Adopt(name, true);
    }

    std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from) override {
        Handle* handle = Find(file);
        if (!handle) return -1;
        std::int64_t base = from == SeekFrom::Start   ? 0
                          : from == SeekFrom::Current ? handle->position
                                                      : static_cast<std::int64_t>(Content(*handle).size());
        if (offset > INT64_MAX - base) return -1;
        std::int64_t position = base + offset;
        if (position < 0) return -1;
        handle->position = position;
        return position;
    }

    std::int64_t Read(FileHandle file, void* buffer, std::size_t count) override {
        Handle* handle = Find(file);
        if (!handle) return -1;
        const Bytes& bytes = Content(*handle);
        std::uint64_t position = static_cast<std::uint64_t>(handle->position);
        if (position >= bytes.size()) return 0;
        std::size_t got = std::min<std::size_t>(count, bytes.size() - static_cast<std::size_t>(position));
        std::memcpy(buffer, bytes.data() + position, got);
        handle->position += static_cast<std::int64_t>(got);
        return static_cast<std::int64_t>(got);
    }

    std::int64_t Write(FileHandle file, const void* buffer, std::size_t count) override {
        Handle* handle = Find(file);
        if (!handle || !handle->writable) return -1;
        // A file past this size is no input a fuzz target means to build.
        constexpr std::int64_t kLargest = std::int64_t{1} << 26;
        if (handle->position > kLargest || static_cast<std::int64_t>(count) > kLargest - handle->position) return -1;
        Bytes& bytes = files_[handle->name];
        std::size_t position = static_cast<std::size_t>(handle->position);
        if (bytes.size() < position + count) bytes.resize(position + count, 0);
        if (count > 0) std::memcpy(bytes.data() + position, buffer, count);
        handle->position += static_cast<std::int64_t>(count);
        return static_cast<std::int64_t>(count);
    }

    bool Flush(FileHandle file) override { return Find(file) != nullptr; }

    bool Close(FileHandle file) override { return open_.erase(file) == 1; }

    bool Remove(const std::string& name) override { return files_.erase(name) == 1; }

    bool Rename(const std::string& from, const std::string& to) override {
        if (files_.count(to) != 0) return false;
        return Replace(from, to);
    }

    bool Replace(const std::string& from, const std::string& to) override {
        auto found = files_.find(from);
        if (found == files_.end()) return false;
        if (from == to) return true;
        Bytes bytes = std::move(found->second);
        files_.erase(found);
        files_[to] = std::move(bytes);
        // Open handles follow the file, as descriptors do across a rename.
        for (auto& [number, handle] : open_) {
            if (handle.name == from) handle.name = to;
        }
        return true;
    }

    bool Exists(const std::string& name) override { return files_.count(name) != 0; }

private:
    struct Handle {
        std::string name;
        bool writable = false;
        std::int64_t position = 0;
    };

    FileHandle Adopt(const std::string& name, bool writable) {
        FileHandle number = next_++;
        open_[number] = Handle{name, writable, 0};
        return number;
    }

    Handle* Find(FileHandle file) {
        auto found = open_.find(file);
        return found == open_.end() ? nullptr : &found->second;
    }

    // The bytes behind a handle; a file removed while open reads as empty.
    const Bytes& Content(const Handle& handle) const {
        static const Bytes kNone;
        auto found = files_.find(handle.name);
        return found == files_.end() ? kNone : found->second;
    }

    std::map<std::string, Bytes> files_;
    std::map<FileHandle, Handle> open_;
    FileHandle next_ = 1;
};

// The whole records of `size` bytes a file holds, one after another from its start; a
// partial record at its end is left out.
inline std::vector<MemoryFiles::Bytes> SplitWholeRecords(const MemoryFiles::Bytes& file, std::size_t size) {
    std::vector<MemoryFiles::Bytes> records;
    for (std::size_t at = 0; at + size <= file.size(); at += size)
        records.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                             file.begin() + static_cast<std::ptrdiff_t>(at + size));
    return records;
}

}  // namespace kiv::fuzz
