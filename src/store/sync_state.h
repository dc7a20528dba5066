// The sync state "kiv.syn": which record of "kiv.d8a" stands for which calendar object of
// the user's CalDAV collection, the object's ETag and the record's bytes as both sides last
// agreed on them. It is written whole (through "kiv.tmp") under the data folder's lock, in the
// same lock hold as the event file's changes it describes. A missing or damaged state is
// never a reason to delete anything: the next sync matches both sides again by content.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/event_record.h"

namespace kiv {

class Files;

inline constexpr const char* kSyncStateFileName = "kiv.syn";

// The record numbers an entry can hold besides a record of the event file.
inline constexpr std::int32_t kSyncRecordFreed = 0;  // Kiv deleted the event since the last sync
inline constexpr std::int32_t kSyncNotHeld = -1;     // a server object Kiv holds no record for
inline constexpr std::int32_t kSyncTaking = -2;      // being added to the event file: its record
                                                     // is the one that holds the agreed bytes

struct SyncEntry {
    std::int32_t record = kSyncRecordFreed;
    std::string href;  // the object's path on the server, percent-encoded
    std::string etag;
    EventRecord agreed;
    // Kiv's event as a write about to be made sent it: when the object is found to hold it,
    // the write arrived (and the change is Kiv's own, no other device's).
    std::optional<EventRecord> sent = std::nullopt;
    // The server's event as a change of the record about to be made took it: when the
    // record is found to hold it, the change was made (and is no edit of the user's).
    std::optional<EventRecord> taken = std::nullopt;

    bool operator==(const SyncEntry&) const = default;
};

struct SyncState {
    std::string collection;  // the collection's URL the entries belong to
    std::string syncToken;   // the server's token of the last complete sync; "" for none
    std::string eventFile;   // EventFileIdentity of "kiv.d8a" the record numbers are true for
    std::vector<SyncEntry> entries;

    bool operator==(const SyncState&) const = default;
};

enum class SyncStateRead { Missing, Damaged, Read };

// The state file as text, and back. Parsing fails (false) on anything but a whole file.
std::string SyncStateText(const SyncState& state);
bool ParseSyncState(const std::string& text, SyncState& state);

SyncStateRead ReadSyncState(Files& files, SyncState& state);
// The state file's bytes as they are ("" when it is missing or cannot be read), to tell
// whether another copy of Kiv rewrote it meanwhile.
std::string SyncStateFileText(Files& files);
bool WriteSyncState(Files& files, const SyncState& state);

// What tells "kiv.d8a" from another file put under its name later (a whole-file rewrite
// makes a new one): "device:inode", or "" when the files cannot tell.
std::string EventFileIdentity(Files& files);

// Whether two records hold the same event: their bytes as Kiv writes them, apart from the
// record number field (compression moves records without rewriting it).
bool SameEventBytes(const EventRecord& a, const EventRecord& b);

// Kiv's own deletion of record n, told to the state before the record is cleared, so that a
// new event put in the freed record later is never taken for an edit of the old one. True
// when there is no state or it was written; false when it could not be.
bool MarkSyncRecordFreed(Files& files, std::int32_t n);

// The event file was rewritten with new record numbers (old number -> new number; a record
// missing from the map is gone). The state follows it, with the new file's identity. True
// when there is no state or it was written.
bool RenumberSyncState(Files& files, const std::map<std::int32_t, std::int32_t>& newNumbers);

}  // namespace kiv
