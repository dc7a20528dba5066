#include "store/event_list.h"

#include <algorithm>
#include <limits>
#include <new>

#include "store/event_file.h"
#include "store/store_state.h"

namespace kiv {

namespace {

// A tie counts the entries added before it, and must stay clear of 0 and of its sign.
constexpr std::size_t kMaxPendingEntries = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1);

// Where the walk of the sorted insertion puts a new key: starting at the first entry c,
// insert after c when c's key <= key <= the next entry's key, else move on; at the end
// when no such pair is found. The caller has handled an empty list and a key below the
// first entry's.
std::size_t WalkInsertPosition(const std::vector<EventListEntry>& entries, std::int64_t key) {
    for (std::size_t c = 0; c + 1 < entries.size(); ++c) {
        if (entries[c].sortKey <= key && key <= entries[c + 1].sortKey) return c + 1;
    }
    return entries.size();
}

// The same position found by halving, valid while the keys never decrease: the first
// entry after the first one whose key is >= key.
std::size_t AscendingInsertPosition(const std::vector<EventListEntry>& entries, std::int64_t key) {
    auto from = entries.begin() + 1;
    auto at = std::lower_bound(from, entries.end(), key,
                               [](const EventListEntry& e, std::int64_t k) { return e.sortKey < k; });
    return static_cast<std::size_t>(at - entries.begin());
}

std::size_t InsertPosition(bool sortByDate, const EventListState& list, std::int64_t key, bool& newFirst) {
    newFirst = list.entries.empty();
    if (newFirst) return 0;
    if (!sortByDate) return list.entries.size();
    if (key < list.entries.front().sortKey) {
        newFirst = true;
        return 0;
    }
    return list.ascending ? AscendingInsertPosition(list.entries, key) : WalkInsertPosition(list.entries, key);
}

bool KeepsAscending(const std::vector<EventListEntry>& entries, std::size_t at, std::int64_t key) {
    if (at > 0 && entries[at - 1].sortKey > key) return false;
    if (at < entries.size() && key > entries[at].sortKey) return false;
    return true;
}

// The tie of an entry added by date to a list whose first key is firstKey, as the
// insertion one by one places it among the entries of its key. The insertion puts a key
// before the first later entry whose key is >= it, and never before the first entry
// unless the key is smaller. So among equal keys: the first one added stays in place,
// those added while it was the list's first entry follow it, latest first (tie above
// 0), and those added once a smaller key had come go before it, latest first (tie below
// 0). The first entry of a key gets 0.
std::int32_t TieOf(std::int64_t firstKey, std::int64_t key, std::size_t added) {
    std::int32_t order = static_cast<std::int32_t>(std::min<std::size_t>(added, kMaxPendingEntries));
    if (key == firstKey) return std::numeric_limits<std::int32_t>::max() - order;
    if (key > firstKey) return -order;
    return 0;  // the new first entry
}

int AddPending(Store store, EventListState& list, std::int32_t recordNumber, std::int64_t sortKey) {
    bool empty = list.entries.empty();
    if (!empty && list.entries.size() >= kMaxPendingEntries) {
        // Past the numbers a tie can hold the list is sorted now and grows one by one.
        SortPending(list);
        return AddToEventList(store, recordNumber, sortKey);
    }
    std::int32_t tie = empty ? 0 : TieOf(list.firstKey, sortKey, list.entries.size());
    try {
        list.entries.push_back(EventListEntry{recordNumber, tie, sortKey});
    } catch (const std::bad_alloc&) {
        store.TellNoRoom(kNoWindow);
        return 0;
    }
    if (empty || sortKey < list.firstKey) list.firstKey = sortKey;
    list.pendingSort = true;
    list.cursor = 0;
    return 1;
}

}  // namespace

void SortPending(EventListState& list) {
    if (!list.pendingSort) return;
    std::sort(list.entries.begin(), list.entries.end(), [](const EventListEntry& a, const EventListEntry& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.tie < b.tie;
    });
    list.pendingSort = false;
}

void ResetEventList(Store store) {
    EventListState& list = store.state().EventList;
    list.entries.clear();
    list.cursor = kNoCursor;
    list.ascending = true;
    list.pendingSort = false;
}

int AddToEventList(Store store, std::int32_t recordNumber, std::int64_t sortKey) {
    EventListState& list = store.state().EventList;
    if (list.entries.size() >= list.capacity) {
        store.TellNoRoom(kNoWindow);
        return 0;
    }
    if (store.sortByDate() && (list.pendingSort || list.entries.empty()))
        return AddPending(store, list, recordNumber, sortKey);
    SortPending(list);
    bool newFirst = false;
    std::size_t at = InsertPosition(store.sortByDate(), list, sortKey, newFirst);
    bool ascending = list.ascending && KeepsAscending(list.entries, at, sortKey);
    try {
        list.entries.insert(list.entries.begin() + static_cast<std::ptrdiff_t>(at),
                            EventListEntry{recordNumber, 0, sortKey});
    } catch (const std::bad_alloc&) {
        store.TellNoRoom(kNoWindow);
        return 0;
    }
    list.ascending = ascending;
    // The cursor stays on the entry it was on, unless the new entry became the first.
    if (newFirst) {
        list.cursor = 0;
    } else if (list.cursor != kNoCursor && at <= list.cursor) {
        ++list.cursor;
    }
    return 1;
}

std::int32_t NextListedEvent(Store store) {
    EventListState& list = store.state().EventList;
    SortPending(list);
    if (list.cursor == kNoCursor || list.cursor >= list.entries.size()) return -1;
    std::int32_t recordNumber = list.entries[list.cursor].recordNumber;
    ++list.cursor;
    if (list.cursor >= list.entries.size()) list.cursor = kNoCursor;
    return recordNumber;
}

bool ForEachListedEvent(Store store, EventScan& scan, const std::function<bool(std::int32_t, const EventRecord&)>& take) {
    for (std::int32_t n = NextListedEvent(store); n != -1; n = NextListedEvent(store)) {
        if (scan.Read(n) != 1) continue;
        if (!take(n, store.state().CurrentEvent)) return false;
    }
    return true;
}

void KeptEvents::Keep(std::int32_t n, const EventRecord& record) {
    if (!records_.empty() && n <= records_.back().first) {
        auto at = std::lower_bound(records_.begin(), records_.end(), n,
                                   [](const auto& kept, std::int32_t number) { return kept.first < number; });
        if (at != records_.end() && at->first == n) at->second = record;
        else records_.insert(at, {n, record});
        return;
    }
    records_.emplace_back(n, record);
}

const EventRecord* KeptEvents::Find(std::int32_t n) const {
    auto at = std::lower_bound(records_.begin(), records_.end(), n,
                               [](const auto& kept, std::int32_t number) { return kept.first < number; });
    return at != records_.end() && at->first == n ? &at->second : nullptr;
}

bool ForEachListedEvent(Store store, const KeptEvents& kept,
                        const std::function<bool(std::int32_t, const EventRecord&)>& take) {
    for (std::int32_t n = NextListedEvent(store); n != -1; n = NextListedEvent(store)) {
        const EventRecord* record = kept.Find(n);
        if (!record) continue;
        store.state().CurrentEvent = *record;
        if (!take(n, store.state().CurrentEvent)) return false;
    }
    return true;
}

void FreeEventList(Store store) {
    EventListState& list = store.state().EventList;
    std::vector<EventListEntry>().swap(list.entries);
    list.cursor = kNoCursor;
    list.ascending = true;
    list.pendingSort = false;
}

int AddPrintLine(Store store, WindowHandle owner, const std::string& text) {
    PrintLinesState& printLines = store.state().PrintLines;
    if (printLines.lines.size() >= printLines.capacity) {
        store.TellNoRoom(owner);
        return 0;
    }
    try {
        printLines.lines.push_back(text);
    } catch (const std::bad_alloc&) {
        store.TellNoRoom(owner);
        return 0;
    }
    ++store.state().PrintLineCount;
    return 1;
}

void FreePrintLines(Store store) { std::deque<std::string>().swap(store.state().PrintLines.lines); }

bool TakeFirstPrintLine(Store store, std::string& text) {
    std::deque<std::string>& lines = store.state().PrintLines.lines;
    if (lines.empty()) return false;
    text = std::move(lines.front());
    lines.pop_front();
    return true;
}

}  // namespace kiv
