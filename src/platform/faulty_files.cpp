// The failing-files seam: each call first asks which fault, if any, applies to it.
#include "platform/faulty_files.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <string_view>

namespace kiv {

// Keeps a list of armed faults and consults it before passing file calls on to the wrapped Files.
// The setters and the script line parser both end in the same list or in the disk-room and
// read-only settings, which are kept outside it. Most forwarded calls go through Strike first,
// which counts the call and picks the fault that applies; the caller then turns that fault into
// its own failure value or a smaller byte count. Since Strike advances counters, it must run
// exactly once per call.
void FaultyFiles::FailOn(FileOp op, int nthCall) { Add(op, Effect::Fail, "", nthCall, 0); }

void FaultyFiles::FailOpen(const std::string& name, int nthCall) { Add(FileOp::Open, Effect::Fail, name, nthCall, 0); }

void FaultyFiles::FailCreate(const std::string& name, int nthCall) {
    Add(FileOp::Create, Effect::Fail, name, nthCall, 0);
}

void FaultyFiles::ShortRead(std::size_t bytes, int nthCall) { Add(FileOp::Read, Effect::Short, "", nthCall, bytes); }

void FaultyFiles::ShortWrite(std::size_t bytes, int nthCall) { Add(FileOp::Write, Effect::Short, "", nthCall, bytes); }

// The limit is kept apart from the fault list because it is a budget that Write uses up, not a
// count of calls. Calling this again replaces the remaining room instead of adding to it.
void FaultyFiles::DiskFull(std::size_t roomBytes) {
    diskLimited_ = true;
    diskRoom_ = roomBytes;
}

// Leaves diskRoom_ as it is, since it is consulted only while diskLimited_ is set. The stems of
// temporaries are kept too, so files created before the clear are still known by them.
void FaultyFiles::Clear() {
    faults_.clear();
    readOnly_ = false;
    diskLimited_ = false;
}

namespace {

struct NamedOp {
    std::string_view word;
    FileOp op;
};

// The words match exactly, including case. "create" also covers temporaries, because
// CreateTemporary strikes the same operation.
constexpr NamedOp kOps[] = {
    {"open", FileOp::Open},     {"create", FileOp::Create},   {"seek", FileOp::Seek},     {"read", FileOp::Read},
    {"write", FileOp::Write},   {"flush", FileOp::Flush},     {"close", FileOp::Close},   {"remove", FileOp::Remove},
    {"rename", FileOp::Rename}, {"replace", FileOp::Replace}, {"exists", FileOp::Exists}, {"lock", FileOp::LockFolder},
};

// The words of a fault line: blank-separated, a double-quoted one kept whole (quotes off).
// Empty, with error set, when a quote is not closed.
std::vector<std::string> Words(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                if (error) *error = "a name's closing quote is missing";
                return {};
            }
            // The opening quote stays on the word as a mark that it was quoted, so the parser can
            // tell a file name from a bare word. A quoted "on" is therefore not taken for the
            // call-number keyword, and an empty name "" still yields a word, holding just the
            // mark.
            words.push_back("\"" + line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        std::size_t end = line.find_first_of(" \t", i);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// Accepts plain decimal digits only, so a sign or an empty word is refused. The ten-digit cap
// keeps the sum well inside long long, and the INT_MAX test then makes the cast to int exact:
// 2147483647 passes, 2147483648 does not.
std::optional<long long> Count(const std::string& word) {
    if (word.empty() || word.size() > 10) return std::nullopt;
    long long value = 0;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > INT_MAX) return std::nullopt;
    return value;
}

// A fault line read: what to set, not yet set.
struct FaultOrder {
    enum class Kind { Clear, ReadOnly, DiskFull, ShortRead, ShortWrite, Fail, FailOpen, FailCreate } kind = Kind::Clear;
    FileOp op = FileOp::Open;
    std::string name;
    std::size_t bytes = 0;
    int nth = 0;
};

// Parses without touching any FaultyFiles state, which lets IsFaultLine and Apply share it. For
// example, "short read 20 on 2" first loses its tail, giving nth 2, and the remaining three words
// give ShortRead with bytes 20.
std::optional<FaultOrder> ReadFaultLine(const std::string& line, std::string* error) {
    std::string why;
    std::vector<std::string> words = Words(line, &why);
    auto refuse = [&](const std::string& reason) -> std::optional<FaultOrder> {
        if (error) *error = reason;
        return std::nullopt;
    };
    // No words can mean a blank line or an unclosed quote; only the latter has filled in why.
    if (words.empty()) return refuse(why.empty() ? "no fault named" : why);
    FaultOrder order;
    // A trailing "on K": the Kth such call from now.
    if (words.size() >= 2 && words[words.size() - 2] == "on") {
        std::optional<long long> k = Count(words.back());
        // Zero is refused here because nth 0 already stands for "every call", the value left when
        // no "on" is given.
        if (!k || *k < 1) return refuse("\"on\" takes a call number from 1");
        order.nth = static_cast<int>(*k);
        words.resize(words.size() - 2);
    }
    const std::string& what = words[0];
    // Clear is the default kind, so the untouched order is the answer. These whole-state orders
    // require nth 0; "clear on 2" falls through to the unknown-fault refusal.
    if (what == "clear" && words.size() == 1 && order.nth == 0) return order;
    if (what == "read-only" && words.size() == 1 && order.nth == 0) {
        order.kind = FaultOrder::Kind::ReadOnly;
        return order;
    }
    if (what == "full" && words.size() == 2 && order.nth == 0) {
        std::optional<long long> room = Count(words[1]);
        if (!room) return refuse("\"full\" takes the bytes that still fit");
        order.kind = FaultOrder::Kind::DiskFull;
        order.bytes = static_cast<std::size_t>(*room);
        return order;
    }
    if (what == "short" && words.size() == 3 && (words[1] == "read" || words[1] == "write")) {
        std::optional<long long> bytes = Count(words[2]);
        if (!bytes) return refuse("\"short\" takes the bytes a call still moves");
        order.kind = words[1] == "read" ? FaultOrder::Kind::ShortRead : FaultOrder::Kind::ShortWrite;
        order.bytes = static_cast<std::size_t>(*bytes);
        return order;
    }
    if (what == "fail" && (words.size() == 2 || words.size() == 3)) {
        const NamedOp* named = nullptr;
        for (const NamedOp& op : kOps) {
            if (words[1] == op.word) named = &op;
        }
        if (!named) return refuse("unknown file operation \"" + words[1] + "\"");
        order.op = named->op;
        order.kind = FaultOrder::Kind::Fail;
        if (words.size() == 3) {
            bool nameable = named->op == FileOp::Open || named->op == FileOp::Create;
            // Requires the quote mark left by Words, then strips it below. A quoted empty name
            // becomes "", which matches any file.
            if (!nameable || words[2].empty() || words[2][0] != '"')
                return refuse("only open and create take a file's name, in quotes");
            order.kind = named->op == FileOp::Open ? FaultOrder::Kind::FailOpen : FaultOrder::Kind::FailCreate;
            order.name = words[2].substr(1);
        }
        return order;
    }
    return refuse("unknown fault \"" + line + "\"");
}

}  // namespace

bool FaultyFiles::IsFaultLine(const std::string& words, std::string* error) {
    return ReadFaultLine(words, error).has_value();
}

// The line is parsed completely before anything is set, so a refused line leaves the existing
// faults as they were.
bool FaultyFiles::Apply(const std::string& line, std::string* error) {
    std::optional<FaultOrder> order = ReadFaultLine(line, error);
    if (!order) return false;
    switch (order->kind) {
    case FaultOrder::Kind::Clear: Clear(); break;
    case FaultOrder::Kind::ReadOnly: ReadOnly(); break;
    case FaultOrder::Kind::DiskFull: DiskFull(order->bytes); break;
    case FaultOrder::Kind::ShortRead: ShortRead(order->bytes, order->nth); break;
    case FaultOrder::Kind::ShortWrite: ShortWrite(order->bytes, order->nth); break;
    case FaultOrder::Kind::Fail: FailOn(order->op, order->nth); break;
    case FaultOrder::Kind::FailOpen: FailOpen(order->name, order->nth); break;
    case FaultOrder::Kind::FailCreate: FailCreate(order->name, order->nth); break;
    }
    return true;
}

void FaultyFiles::Add(FileOp op, Effect effect, const std::string& name, int nthCall, std::size_t bytes) {
    // A negative nthCall is raised to 0 and so means every call. The new fault's seen starts at 0,
    // which makes its count begin now, whatever calls came before.
    faults_.push_back(Fault{op, effect, name, std::max(nthCall, 0), bytes});
}

// The pointer returned refers into faults_, so it is good only until a fault is added or the list
// is cleared.
const FaultyFiles::Fault* FaultyFiles::Strike(FileOp op, const std::string& name) {
    ++calls_[Index(op)];
    const Fault* struck = nullptr;
    for (Fault& fault : faults_) {
        if (fault.op != op || (!fault.name.empty() && fault.name != name)) continue;
        // Counting goes on after a fault has been chosen, so that overlapping faults each keep
        // their own place. With nthCall 2, seen runs 1, 2, 3 and the fault applies at 2 alone.
        // When several apply to one call, the one set earliest wins.
        ++fault.seen;
        bool applies = fault.nthCall == 0 || fault.seen == fault.nthCall;
        if (applies && !struck) struck = &fault;
    }
    return struck;
}

// The tightest limit wins: a 50-byte write with a 20-byte short fault and 10 bytes of room stores
// at most 10.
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
    // Strike comes before the read-only test so that a refused call is still counted.
    if (Strike(FileOp::Create, name) || readOnly_) return kFileError;
    return inner_.Create(name);
}

FileHandle FaultyFiles::CreateTemporary(const std::string& stem, const std::string& modeOf, std::string& temporary) {
    // The fault is matched on the stem because the temporary's own name is known only once the
    // inner call has returned.
    if (Strike(FileOp::Create, stem) || readOnly_) return kFileError;
    FileHandle file = inner_.CreateTemporary(stem, modeOf, temporary);
    if (file != kFileError) temporaryStems_[temporary] = stem;
    return file;
}

std::vector<std::string> FaultyFiles::NamesIn(const std::string& folder, const std::string& prefix) {
    return inner_.NamesIn(folder, prefix);
}

// Does not go through Strike, so it is neither counted nor open to a fault; the same holds for
// NamesIn.
bool FaultyFiles::FolderWritable() { return !readOnly_ && inner_.FolderWritable(); }

std::string FaultyFiles::FaultName(const std::string& name) const {
    auto found = temporaryStems_.find(name);
    return found == temporaryStems_.end() ? name : found->second;
}

std::int64_t FaultyFiles::Seek(FileHandle file, std::int64_t offset, SeekFrom from) {
    if (Strike(FileOp::Seek)) return -1;
    return inner_.Seek(file, offset, from);
}

std::int64_t FaultyFiles::Read(FileHandle file, void* buffer, std::size_t count) {
    const Fault* fault = Strike(FileOp::Read);
    if (fault && fault->effect == Effect::Fail) return -1;
    // Past the Fail test the fault can only be a short one. It lowers the request and never raises
    // it, so asking for 8 bytes under a 20-byte limit still asks for 8.
    if (fault) count = std::min(count, fault->bytes);
    return inner_.Read(file, buffer, count);
}

std::int64_t FaultyFiles::Write(FileHandle file, const void* buffer, std::size_t count) {
    const Fault* fault = Strike(FileOp::Write);
    if (fault && fault->effect == Effect::Fail) return -1;
    // An empty write is let through even on a full disk, as it needs no room.
    if (count > 0 && diskLimited_ && diskRoom_ == 0) return -1;
    std::int64_t written = inner_.Write(file, buffer, WriteLimit(count, fault));
    // Room shrinks by what was really stored, not by what was asked. With 100 bytes of room, two
    // 60-byte writes that the inner Files store as far as allowed return 60 and 40, and the third
    // returns -1.
    if (written > 0 && diskLimited_) diskRoom_ -= static_cast<std::size_t>(written);
    return written;
}

bool FaultyFiles::Flush(FileHandle file) {
    if (Strike(FileOp::Flush)) return false;
    return inner_.Flush(file);
}

bool FaultyFiles::Close(FileHandle file) {
    bool failed = Strike(FileOp::Close) != nullptr;
    // The inner close runs even when a fault struck, otherwise the real handle would leak.
    bool closed = inner_.Close(file);
    return closed && !failed;
}

bool FaultyFiles::Remove(const std::string& name) {
    if (Strike(FileOp::Remove, FaultName(name))) return false;
    return inner_.Remove(name);
}

bool FaultyFiles::Rename(const std::string& from, const std::string& to) {
    if (Strike(FileOp::Rename, FaultName(from))) return false;
    return inner_.Rename(from, to);
}

bool FaultyFiles::Replace(const std::string& from, const std::string& to) {
    if (Strike(FileOp::Replace, FaultName(from))) return false;
    return inner_.Replace(from, to);
}

bool FaultyFiles::Exists(const std::string& name) {
    if (Strike(FileOp::Exists, FaultName(name))) return false;
    return inner_.Exists(name);
}

std::unique_ptr<FolderLock> FaultyFiles::LockFolder() {
    if (Strike(FileOp::LockFolder) || readOnly_) return nullptr;
    return inner_.LockFolder();
}

}  // namespace kiv
