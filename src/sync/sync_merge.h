// The two-way merge of the event file and one CalDAV collection, as pure functions: what
// each side holds now and the state both last agreed on go in, the steps that make them
// agree come out. Nothing here reads a file or the network.
//
// An event changed on one side since the agreed state is carried to the other; changed on
// both, the server's version wins in the event file and Kiv's goes to the old-event file; a
// deletion against a change keeps the changed event. Objects and records the state does not
// pair are matched by content before anything is sent or taken, so that a first sync with
// both sides full, or one after the state was lost, never doubles an event.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/event_record.h"
#include "store/sync_state.h"

namespace kiv {

struct LocalEvent {
    std::int32_t record = 0;
    EventRecord event;
};

// What the collection lists: href -> ETag. An href with an ETag of "" is an object the server
// reports removed: it is not listed.
using RemoteListing = std::map<std::string, std::string>;

struct RemoteObject {
    std::string etag;
    std::string text;
    std::optional<EventRecord> event;  // none: no event Kiv can keep
    std::vector<std::string> report;   // the reading's "changed:" and "skipped:" lines
};
using RemoteObjects = std::map<std::string, RemoteObject>;

// The state's entries made true for the event file as it is: an entry whose record is no
// longer in use is Kiv's deletion. When the record numbers cannot be trusted (the event file
// was replaced since: restored, converted, compressed by a copy of Kiv that failed to tell
// the state), each entry finds its record by the agreed bytes, and one that finds none is
// dropped: its object is then matched by content like a new one, and nothing is deleted.
SyncState ReconciledState(const SyncState& state, const std::vector<LocalEvent>& local, bool recordsTrusted);

// The objects to fetch whole: the new and changed ones, and those Kiv changed (whose text
// is edited in place).
std::vector<std::string> ObjectsToFetch(const SyncState& state, const std::vector<LocalEvent>& local,
                                        const RemoteListing& listing);

enum class SyncStep {
    Keep,        // the pair stays (with the entry's new ETag and agreed bytes)
    SendNew,     // PUT a new object for Kiv's record, If-None-Match: *
    SendChange,  // PUT the edited object, If-Match its ETag
    SendDelete,  // DELETE the object, If-Match its ETag
    TakeNew,     // add the server's event to the event file
    TakeChange,  // put the server's event in the record (Kiv's to the old-event file on conflict)
    TakeDelete,  // clear the record
    Drop,        // both sides are rid of it: the entry goes
};

enum class SyncConflict { None, BothChanged, DeletedHereChangedThere, ChangedHereDeletedThere };

struct SyncAction {
    SyncStep step = SyncStep::Keep;
    std::int32_t record = kSyncNotHeld;  // Kiv's record, or kSyncNotHeld
    std::string href;                    // the object; "" for SendNew
    std::string etag;                    // its ETag now
    EventRecord local;                   // Kiv's event as read
    EventRecord remote;                  // the server's event as read
    EventRecord agreed;                  // the entry's agreed bytes afterwards (Keep)
    SyncConflict conflict = SyncConflict::None;
    // Left for the next sync (an object that could not be fetched): the listing was not taken
    // in whole, so no sync token may stand for it.
    bool retry = false;
};

// The decision for one pair of the state: Kiv's event now (none: deleted), whether the
// collection still lists the object, and the object as fetched when its ETag changed.
SyncAction DecideEntry(const SyncEntry& entry, const std::optional<EventRecord>& localNow, bool listed,
                       const RemoteObject* fetched);

// Every step of the sync. fetched holds the objects ObjectsToFetch named (one that could not
// be fetched is left alone this time, in a step marked retry).
std::vector<SyncAction> PlanSync(const SyncState& state, const std::vector<LocalEvent>& local,
                                 const RemoteListing& listing, const RemoteObjects& fetched);

// The listing after a sync-collection answer: the state's objects and ETags with the
// answer's changes (an ETag of "" marks an object the server removed).
RemoteListing ListingAfterChanges(const SyncState& state, const std::map<std::string, std::string>& changes);

}  // namespace kiv
