#include "store/event_list.h"

#include <algorithm>
#include <new>

#include "store/store_state.h"

namespace kiv {

namespace {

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

}  // namespace

void ResetEventList(Store store) {
    EventListState& list = store.state().EventList;
    list.entries.clear();
    list.cursor = kNoCursor;
    list.ascending = true;
}

int AddToEventList(Store store, std::int32_t recordNumber, std::int64_t sortKey) {
    EventListState& list = store.state().EventList;
    if (list.entries.size() >= list.capacity) {
        store.TellNoRoom(kNoWindow);
        return 0;
    }
    bool newFirst = false;
    std::size_t at = InsertPosition(store.sortByDate(), list, sortKey, newFirst);
    bool ascending = list.ascending && KeepsAscending(list.entries, at, sortKey);
    try {
        list.entries.insert(list.entries.begin() + static_cast<std::ptrdiff_t>(at),
                            EventListEntry{recordNumber, sortKey});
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
    if (list.cursor == kNoCursor || list.cursor >= list.entries.size()) return -1;
    std::int32_t recordNumber = list.entries[list.cursor].recordNumber;
    ++list.cursor;
    if (list.cursor >= list.entries.size()) list.cursor = kNoCursor;
    return recordNumber;
}

void FreeEventList(Store store) {
    EventListState& list = store.state().EventList;
    std::vector<EventListEntry>().swap(list.entries);
    list.cursor = kNoCursor;
    list.ascending = true;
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

void FreePrintLines(Store store) {
    std::deque<std::string>().swap(store.state().PrintLines.lines);
}

bool TakeFirstPrintLine(Store store, std::string& text) {
    std::deque<std::string>& lines = store.state().PrintLines.lines;
    if (lines.empty()) return false;
    text = std::move(lines.front());
    lines.pop_front();
    return true;
}

}  // namespace kiv
