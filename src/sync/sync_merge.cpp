#include "sync/sync_merge.h"

#include <deque>
#include <set>

namespace kiv {
namespace {

std::map<std::int32_t, const EventRecord*> ByRecord(const std::vector<LocalEvent>& local) {
    std::map<std::int32_t, const EventRecord*> by;
    for (const LocalEvent& e : local) by[e.record] = &e.event;
    return by;
}

// The bytes that make an event what it is, whatever its record number and in-use mark.
std::string ContentKey(const EventRecord& e) {
    EventRecord x = e;
    x.recordNumber = 0;
    x.inUse = 1;
    EventBytes bytes = EncodeEvent(x);
    return std::string(bytes.begin(), bytes.end());
}

// The same dates and text: one event, even when the rest differs.
std::string DateTextKey(const EventRecord& e) {
    return e.notice + '\0' + std::to_string(e.month) + '/' + std::to_string(e.day) + '/' +
           std::to_string(e.year < 1 ? 0 : e.year);
}

bool Same(const EventRecord& a, const EventRecord& b) { return ContentKey(a) == ContentKey(b); }

// The listing's ETag of an object, or none when the server does not hold it (not listed, or
// listed as removed).
const std::string* ListedEtag(const RemoteListing& listing, const std::string& href) {
    auto found = listing.find(href);
    return found == listing.end() || found->second.empty() ? nullptr : &found->second;
}

SyncAction Keep(const SyncEntry& entry, const std::string& etag, const EventRecord& agreed) {
    SyncAction a;
    a.step = SyncStep::Keep;
    a.record = entry.record;
    a.href = entry.href;
    a.etag = etag;
    a.agreed = agreed;
    return a;
}

}  // namespace

SyncState ReconciledState(const SyncState& state, const std::vector<LocalEvent>& local, bool recordsTrusted) {
    SyncState out = state;
    out.entries.clear();
    auto byRecord = ByRecord(local);
    std::set<std::int32_t> claimed;
    std::set<std::string> hrefs;
    std::map<std::string, std::deque<std::int32_t>> byContent;
    for (const LocalEvent& e : local) byContent[ContentKey(e.event)].push_back(e.record);
    auto takeByContent = [&](const EventRecord& agreed) -> std::int32_t {
        auto& candidates = byContent[ContentKey(agreed)];
        while (!candidates.empty()) {
            std::int32_t n = candidates.front();
            candidates.pop_front();
            if (!claimed.count(n)) return n;
        }
        return kSyncRecordFreed;
    };
    // Entries that still hold their record's bytes claim it first.
    std::vector<SyncEntry> pending;
    for (const SyncEntry& entry : state.entries) {
        if (!hrefs.insert(entry.href).second) continue;
        SyncEntry e = entry;
        // An event whose adding was cut short is found by its bytes, or is not there yet.
        if (e.record == kSyncTaking) {
            pending.push_back(e);
            continue;
        }
        if (e.record > 0) {
            auto found = byRecord.find(e.record);
            bool holds = found != byRecord.end() && !claimed.count(e.record);
            if (recordsTrusted) {
                if (!holds) {
                    if (found != byRecord.end()) continue;  // a second entry for one record
                    e.record = kSyncRecordFreed;
                }
            } else if (!holds || !Same(*found->second, e.agreed)) {
                pending.push_back(e);
                continue;
            }
            if (e.record > 0) claimed.insert(e.record);
        }
        out.entries.push_back(e);
    }
    for (SyncEntry e : pending) {
        e.record = takeByContent(e.agreed);
        if (e.record == kSyncRecordFreed) continue;
        claimed.insert(e.record);
        out.entries.push_back(e);
    }
    return out;
}

std::vector<std::string> ObjectsToFetch(const SyncState& state, const std::vector<LocalEvent>& local,
                                        const RemoteListing& listing) {
    auto byRecord = ByRecord(local);
    std::map<std::string, const SyncEntry*> byHref;
    for (const SyncEntry& e : state.entries) byHref[e.href] = &e;
    std::vector<std::string> wanted;
    for (const auto& [href, etag] : listing) {
        if (etag.empty()) continue;  // removed: nothing to fetch
        auto found = byHref.find(href);
        if (found == byHref.end() || found->second->etag != etag) {
            wanted.push_back(href);
            continue;
        }
        const SyncEntry& e = *found->second;
        auto here = e.record > 0 ? byRecord.find(e.record) : byRecord.end();
        if (here != byRecord.end() && !Same(*here->second, e.agreed)) wanted.push_back(href);
    }
    return wanted;
}

SyncAction DecideEntry(const SyncEntry& noted, const std::optional<EventRecord>& localNow, bool listed,
                       const RemoteObject* fetched) {
    SyncEntry entry = noted;
    entry.sent.reset();
    entry.taken.reset();
    // The record holds what a change of it cut short had taken from the server: it was made.
    if (noted.taken && localNow && Same(*localNow, *noted.taken)) entry.agreed = *noted.taken;
    // The object holds what a write cut short had sent: the write arrived, and the server
    // changed nothing of its own.
    if (noted.sent && fetched && fetched->event && Same(*fetched->event, *noted.sent)) {
        entry.agreed = *noted.sent;
        entry.etag = fetched->etag;
        fetched = nullptr;
    }
    SyncAction a = Keep(entry, entry.etag, entry.agreed);
    if (localNow) a.local = *localNow;
    if (entry.record == kSyncNotHeld) {
        if (!listed) a.step = SyncStep::Drop;
        else if (fetched) a.etag = fetched->etag;
        // Changed since into an event Kiv can keep: it comes in as a new one.
        if (listed && fetched && fetched->event) a.step = SyncStep::TakeNew, a.remote = *fetched->event;
        return a;
    }
    // A new object noted before its PUT, which never arrived: Kiv's event is still to be sent.
    if (entry.etag.empty() && !listed) {
        a.step = localNow ? SyncStep::SendNew : SyncStep::Drop;
        a.href.clear();
        return a;
    }
    bool deletedHere = !localNow;
    bool changedHere = localNow && !Same(*localNow, entry.agreed);
    bool deletedThere = !listed;
    bool changedThere = false;
    if (fetched) {
        // An object that no longer holds an event Kiv can read is left as it is, and looked at
        // again next time: unreadable is no reason to delete anything.
        if (!fetched->event) {
            a.step = SyncStep::Keep;
            return a;
        }
        a.remote = *fetched->event;
        a.etag = fetched->etag;
        changedThere = !Same(*fetched->event, entry.agreed);
    } else {
        a.remote = entry.agreed;
    }
    if (deletedThere) {
        if (deletedHere || !changedHere) a.step = deletedHere ? SyncStep::Drop : SyncStep::TakeDelete;
        else a.step = SyncStep::SendNew, a.href.clear(), a.conflict = SyncConflict::ChangedHereDeletedThere;
        return a;
    }
    if (deletedHere) {
        if (changedThere) a.step = SyncStep::TakeNew, a.conflict = SyncConflict::DeletedHereChangedThere;
        else a.step = SyncStep::SendDelete;
        return a;
    }
    if (changedHere && changedThere) {
        if (Same(*localNow, a.remote)) a.agreed = a.remote;  // both made the same change
        else a.step = SyncStep::TakeChange, a.conflict = SyncConflict::BothChanged;
        return a;
    }
    if (changedHere) a.step = SyncStep::SendChange;
    else if (changedThere) a.step = SyncStep::TakeChange;
    else a.agreed = entry.agreed;
    return a;
}

std::vector<SyncAction> PlanSync(const SyncState& state, const std::vector<LocalEvent>& local,
                                 const RemoteListing& listing, const RemoteObjects& fetched) {
    std::vector<SyncAction> plan;
    auto byRecord = ByRecord(local);
    std::set<std::int32_t> paired;
    std::set<std::string> known;
    for (const SyncEntry& entry : state.entries) {
        known.insert(entry.href);
        std::optional<EventRecord> here;
        if (entry.record > 0) {
            paired.insert(entry.record);
            if (auto found = byRecord.find(entry.record); found != byRecord.end()) here = *found->second;
        }
        const std::string* listedEtag = ListedEtag(listing, entry.href);
        bool listed = listedEtag != nullptr;
        const RemoteObject* object = nullptr;
        if (listed && *listedEtag != entry.etag) {
            auto f = fetched.find(entry.href);
            if (f == fetched.end()) {
                plan.push_back(Keep(entry, entry.etag, entry.agreed));  // not fetched: next time
                plan.back().retry = true;
                continue;
            }
            object = &f->second;
        } else if (listed && here && !Same(*here, entry.agreed) && !fetched.count(entry.href)) {
            plan.push_back(Keep(entry, entry.etag, entry.agreed));  // its text is needed to edit it
            continue;
        }
        plan.push_back(DecideEntry(entry, here, listed, object));
    }
    // New on both sides: matched by content first, then by dates and text.
    std::vector<const LocalEvent*> unpaired;
    for (const LocalEvent& e : local)
        if (!paired.count(e.record)) unpaired.push_back(&e);
    std::map<std::string, std::deque<const LocalEvent*>> exact, loose;
    for (const LocalEvent* e : unpaired) {
        exact[ContentKey(e->event)].push_back(e);
        loose[DateTextKey(e->event)].push_back(e);
    }
    std::set<std::int32_t> matched;
    auto take = [&](std::deque<const LocalEvent*>& queue) -> const LocalEvent* {
        while (!queue.empty()) {
            const LocalEvent* e = queue.front();
            queue.pop_front();
            if (!matched.count(e->record)) return e;
        }
        return nullptr;
    };
    std::vector<std::pair<std::string, const RemoteObject*>> fresh;
    for (const auto& [href, etag] : listing) {
        if (known.count(href) || etag.empty()) continue;
        auto f = fetched.find(href);
        if (f == fetched.end()) {
            // Not fetched: next time, with no token standing for a listing that skipped it.
            SyncAction later;
            later.retry = true;
            plan.push_back(later);
            continue;
        }
        if (!f->second.event) {
            SyncEntry notHeld{kSyncNotHeld, href, f->second.etag, EventRecord{}};
            plan.push_back(Keep(notHeld, f->second.etag, EventRecord{}));
            continue;
        }
        fresh.emplace_back(href, &f->second);
    }
    std::vector<std::pair<std::string, const RemoteObject*>> unmatched;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::pair<std::string, const RemoteObject*>> left;
        for (const auto& [href, object] : pass == 0 ? fresh : unmatched) {
            const EventRecord& there = *object->event;
            const LocalEvent* here = take(pass == 0 ? exact[ContentKey(there)] : loose[DateTextKey(there)]);
            if (!here) {
                left.emplace_back(href, object);
                continue;
            }
            matched.insert(here->record);
            SyncEntry entry{here->record, href, object->etag, there};
            SyncAction a = Keep(entry, object->etag, there);
            a.local = here->event;
            a.remote = there;
            // Paired by dates and text with the rest differing: Kiv's fields go to the server.
            if (!Same(here->event, there)) a.step = SyncStep::SendChange;
            plan.push_back(a);
        }
        unmatched = std::move(left);
    }
    for (const auto& [href, object] : unmatched) {
        SyncAction a;
        a.step = SyncStep::TakeNew;
        a.href = href;
        a.etag = object->etag;
        a.remote = *object->event;
        plan.push_back(a);
    }
    for (const LocalEvent* e : unpaired) {
        if (matched.count(e->record)) continue;
        SyncAction a;
        a.step = SyncStep::SendNew;
        a.record = e->record;
        a.local = e->event;
        plan.push_back(a);
    }
    return plan;
}

RemoteListing ListingAfterChanges(const SyncState& state, const std::map<std::string, std::string>& changes) {
    RemoteListing listing;
    for (const SyncEntry& e : state.entries) listing[e.href] = e.etag;
    for (const auto& [href, etag] : changes) {
        if (etag.empty()) listing.erase(href);
        else listing[href] = etag;
    }
    return listing;
}

}  // namespace kiv
