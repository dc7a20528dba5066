// The failing-files seam: each call first asks which fault, if any, applies to it.
#include "platform/faulty_files.h"

#include <algorithm>

namespace kiv {

void FaultyFiles::FailOn(FileOp op, int nthCall) { Add(op, Effect::Fail, "", nthCall, 0); }

void FaultyFiles::FailOpen(const std::string& name, int nthCall) {
    Add(FileOp::Open, Effect::Fail, name, nthCall, 0);
}

void FaultyFiles::FailCreate(const std::string& name, int nthCall) {
    Add(FileOp::Create, Effect::Fail, name, nthCall, 0);
}

void FaultyFiles::ShortRead(std::size_t bytes, int nthCall) {
    Add(FileOp::Read, Effect::Short, "", nthCall, bytes);
}

void FaultyFiles::ShortWrite(std::size_t bytes, int nthCall) {
    Add(FileOp::Write, Effect::Short, "", nthCall, bytes);
}

void FaultyFiles::DiskFull(std::size_t roomBytes) {
    diskLimited_ = true;
    diskRoom_ = roomBytes;
}

void FaultyFiles::Clear() {
    faults_.clear();
    diskLimited_ = false;
}

void FaultyFiles::Add(FileOp op, Effect effect, const std::string& name, int nthCall,
                      std::size_t bytes) {
    faults_.push_back(Fault{op, effect, name, std::max(nthCall, 0), bytes});
}

const FaultyFiles::Fault* FaultyFiles::Strike(FileOp op, const std::string& name) {
    ++calls_[Index(op)];
    const Fault* struck = nullptr;
    for (Fault& fault : faults_) {
        if (fault.op != op || (!fault.name.empty() && fault.name != name)) continue;
        ++fault.seen;
        bool applies = fault.nthCall == 0 || fault.seen == fault.nthCall;
        if (applies && !struck) struck = &fault;
    }
    return struck;
}

std::size_t FaultyFiles::WriteLimit(std::size_t count, const Fault* fault) const {
    if (fault) count = std::min(count, fault->bytes);
    if (diskLimited_) count = std::min(count, diskRoom_);
    return count;
}

FileHandle FaultyFiles::Open(const std::string& name, OpenMode mode) {
    if (Strike(FileOp::Open, name)) return kFileError;
    return inner_.Open(name, mode);
}

FileHandle FaultyFiles::Create(const std::string& name) {
    if (Strike(FileOp::Create, name)) return kFileError;
    return inner_.Create(name);
}

std::int64_t FaultyFiles::Seek(FileHandle file, std::int64_t offset, SeekFrom from) {
    if (Strike(FileOp::Seek)) return -1;
    return inner_.Seek(file, offset, from);
}

std::int64_t FaultyFiles::Read(FileHandle file, void* buffer, std::size_t count) {
    const Fault* fault = Strike(FileOp::Read);
    if (fault && fault->effect == Effect::Fail) return -1;
    if (fault) count = std::min(count, fault->bytes);
    return inner_.Read(file, buffer, count);
}

std::int64_t FaultyFiles::Write(FileHandle file, const void* buffer, std::size_t count) {
    const Fault* fault = Strike(FileOp::Write);
    if (fault && fault->effect == Effect::Fail) return -1;
    if (count > 0 && diskLimited_ && diskRoom_ == 0) return -1;
    std::int64_t written = inner_.Write(file, buffer, WriteLimit(count, fault));
    if (written > 0 && diskLimited_) diskRoom_ -= static_cast<std::size_t>(written);
    return written;
}

bool FaultyFiles::Flush(FileHandle file) {
    if (Strike(FileOp::Flush)) return false;
    return inner_.Flush(file);
}

bool FaultyFiles::Close(FileHandle file) {
    bool failed = Strike(FileOp::Close) != nullptr;
    bool closed = inner_.Close(file);
    return closed && !failed;
}

bool FaultyFiles::Remove(const std::string& name) {
    if (Strike(FileOp::Remove, name)) return false;
    return inner_.Remove(name);
}

bool FaultyFiles::Rename(const std::string& from, const std::string& to) {
    if (Strike(FileOp::Rename, from)) return false;
    return inner_.Rename(from, to);
}

bool FaultyFiles::Replace(const std::string& from, const std::string& to) {
    if (Strike(FileOp::Replace, from)) return false;
    return inner_.Replace(from, to);
}

bool FaultyFiles::Exists(const std::string& name) {
    if (Strike(FileOp::Exists, name)) return false;
    return inner_.Exists(name);
}

std::unique_ptr<FolderLock> FaultyFiles::LockFolder() {
    if (Strike(FileOp::LockFolder)) return nullptr;
    return inner_.LockFolder();
}

}  // namespace kiv
