/*
 * Turns the sync state into tab-separated lines of text and back, and keeps its record numbers
 * true while the event file changes. SyncStateText and ParseSyncState mirror each other: strings
 * are escaped, records are hex digits, and a first and a last line frame the whole.
 * MarkSyncRecordFreed and RenumberSyncState each read the file, change record numbers and write it
 * again whole, so no other writer may come between their reading and writing.
 */
#include "store/sync_state.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/files.h"
#include "store/event_file.h"
#include "store/whole_file.h"

namespace kiv {
namespace {

constexpr const char* kMagic = "KIV-SYNC-STATE 1";

// Fields are separated by tabs; the few bytes that would break a line are escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // The '%' is escaped too, or text that already holds one would be changed on the way back:
        // "a%20b" is written as "a%2520b" and read as "a%20b" again.
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool Unescaped(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: in "a%4" the '%' is at 1, and 1 + 2 reaches the size 3, so
        // the text is refused.
        if (i + 2 >= text.size()) return false;
        char hex[3] = {text[i + 1], text[i + 2], 0};
        char* end = nullptr;
        long value = std::strtol(hex, &end, 16);
        if (*end != '\0') return false;
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

std::string HexOf(const EventRecord& record) {
    EventBytes bytes = EncodeEvent(record);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool RecordOfHex(const std::string& hex, EventRecord& record) {
    if (hex.size() != 2 * kEventRecordSize) return false;
    EventBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[3] = {hex[2 * i], hex[2 * i + 1], 0};
        char* end = nullptr;
        long value = std::strtol(pair, &end, 16);
        if (*end != '\0') return false;
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    // Assigned after the last pair was read, so a bad text leaves the record as it was.
    record = DecodeEvent(bytes);
    return true;
}

// Empty fields are kept, so an entry with an empty ETag still has its five fields. Even an empty
// line gives one field, which is why ParseSyncState can look at f[0] unasked.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (true) {
        std::size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) return fields;
        at = tab + 1;
    }
}

bool WholeNumber(const std::string& text, long low, long high, long& value) {
    // strtol reads an empty text as 0 and stops at its end, which would pass as a number.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && value >= low && value <= high;
}

}  // namespace

std::string SyncStateText(const SyncState& state) {
    std::string text = std::string(kMagic) + "\n";
    text += "collection\t" + Escaped(state.collection) + "\n";
    text += "token\t" + Escaped(state.syncToken) + "\n";
    text += "file\t" + Escaped(state.eventFile) + "\n";
    // The optional records carry their names because either can be there without the other; a bare
    // sixth field could not tell which it is.
    for (const SyncEntry& e : state.entries)
        text += "entry\t" + std::to_string(e.record) + "\t" + Escaped(e.href) + "\t" + Escaped(e.etag) + "\t" +
                HexOf(e.agreed) + (e.sent ? "\tsent=" + HexOf(*e.sent) : std::string()) +
                (e.taken ? "\ttaken=" + HexOf(*e.taken) : std::string()) + "\n";
    // The count at the end tells a whole file from one cut short.
    text += "end\t" + std::to_string(state.entries.size()) + "\n";
    return text;
}

// On failure the state holds whatever was read up to then; ReadSyncState clears it for its
// callers.
bool ParseSyncState(const std::string& text, SyncState& state) {
    state = SyncState{};
    std::size_t at = 0;
    bool magic = false, ended = false;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A line without its newline was cut short, and nothing may follow the "end" line.
        if (end == std::string::npos || ended) return false;
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!magic) {
            if (line != kMagic) return false;
            magic = true;
            continue;
        }
        std::vector<std::string> f = Fields(line);
        long number = 0;
        if (f[0] == "collection" && f.size() == 2) {
            if (!Unescaped(f[1], state.collection)) return false;
        } else if (f[0] == "token" && f.size() == 2) {
            if (!Unescaped(f[1], state.syncToken)) return false;
        } else if (f[0] == "file" && f.size() == 2) {
            if (!Unescaped(f[1], state.eventFile)) return false;
        } else if (f[0] == "entry" && f.size() >= 5 && f.size() <= 7) {
            SyncEntry e;
            // The range starts at kSyncTaking (-2), so the marks -2, -1 and 0 pass as well as real
            // record numbers.
            if (!WholeNumber(f[1], kSyncTaking, INT32_MAX, number) || !Unescaped(f[2], e.href) ||
                !Unescaped(f[3], e.etag) || !RecordOfHex(f[4], e.agreed) || e.href.empty())
                return false;
            for (std::size_t i = 5; i < f.size(); ++i) {
                bool sent = f[i].rfind("sent=", 0) == 0, taken = f[i].rfind("taken=", 0) == 0;
                std::optional<EventRecord>& into = sent ? e.sent : e.taken;
                // A second "sent=" or "taken=" finds its place filled already and is refused, as
                // is a field with neither name.
                if ((!sent && !taken) || into) return false;
                into.emplace();
                if (!RecordOfHex(f[i].substr(sent ? 5 : 6), *into)) return false;
            }
            e.record = static_cast<std::int32_t>(number);
            state.entries.push_back(std::move(e));
        } else if (f[0] == "end" && f.size() == 2) {
            if (!WholeNumber(f[1], 0, INT32_MAX, number) || static_cast<std::size_t>(number) != state.entries.size())
                return false;
            ended = true;
        } else {
            return false;
        }
    }
    return ended;
}

SyncStateRead ReadSyncState(Files& files, SyncState& state) {
    state = SyncState{};
    if (!files.Exists(kSyncStateFileName)) return SyncStateRead::Missing;
    std::optional<std::string> text = ReadWholeFile(files, kSyncStateFileName);
    if (!text || !ParseSyncState(*text, state)) {
        state = SyncState{};
        return SyncStateRead::Damaged;
    }
    return SyncStateRead::Read;
}

std::string SyncStateFileText(Files& files) { return ReadWholeFile(files, kSyncStateFileName).value_or(""); }

bool WriteSyncState(Files& files, const SyncState& state) {
    std::string text = SyncStateText(state);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return ReplaceWholeFile(files, kSyncStateFileName, bytes);
}

std::string EventFileIdentity(Files& files) {
    std::optional<FileIdentity> identity = files.IdentityOf(kEventFileName, true);
    return identity ? std::to_string(identity->device) + ":" + std::to_string(identity->inode) : std::string();
}

bool SameEventBytes(const EventRecord& a, const EventRecord& b) {
    EventRecord x = a, y = b;
    // Both numbers are cleared in the copies, so the callers' records keep theirs.
    x.recordNumber = y.recordNumber = 0;
    return EncodeEvent(x) == EncodeEvent(y);
}

bool MarkSyncRecordFreed(Files& files, std::int32_t n) {
    if (!files.Exists(kSyncStateFileName)) return true;
    SyncState state;
    // A damaged state stays as it is: the next sync matches by content anyway.
    if (ReadSyncState(files, state) != SyncStateRead::Read) return true;
    bool changed = false;
    for (SyncEntry& e : state.entries)
        if (e.record == n) e.record = kSyncRecordFreed, changed = true;
    // When no entry names n, the file is left alone and that counts as success.
    return !changed || WriteSyncState(files, state);
}

bool RenumberSyncState(Files& files, const std::map<std::int32_t, std::int32_t>& newNumbers) {
    if (!files.Exists(kSyncStateFileName)) return true;
    SyncState state;
    if (ReadSyncState(files, state) != SyncStateRead::Read) return true;
    for (SyncEntry& e : state.entries) {
        // Zero and the negative values are marks, not records, and stay as they are.
        if (e.record <= 0) continue;
        // Each entry is looked up once, by its old number. With 4 -> 3 and 3 -> 2 in the map,
        // entry 4 becomes 3 and is not carried on to 2.
        auto found = newNumbers.find(e.record);
        e.record = found == newNumbers.end() ? kSyncRecordFreed : found->second;
    }
    // Call this after the new event file is in place, or the old identity would be stored. The
    // identity can change even when no number does, so the state is written in any case.
    state.eventFile = EventFileIdentity(files);
    return WriteSyncState(files, state);
}

}  // namespace kiv
