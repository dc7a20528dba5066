// The selection list of events (EventList) and the queue of printout lines (PrintLines).
//
// A selection is built in two passes: ResetEventList; for each record read, if it is
// wanted, AddToEventList(n, EventDateKey), stopping when an add returns 0; then
// NextListedEvent until -1, reading and showing each record; finally FreeEventList.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/messages.h"
#include "store/event_record.h"
#include "store/store.h"

namespace kiv {

class EventScan;

struct EventListEntry {
    std::int32_t recordNumber = 0;
    // Where the entry goes among entries of an equal key while the list is being built
    // (see EventListState::pendingSort).
    std::int32_t tie = 0;
    std::int64_t sortKey = 0;  // EventDateKey when added
};

inline constexpr std::size_t kNoCursor = std::numeric_limits<std::size_t>::max();

struct EventListState {
    std::vector<EventListEntry> entries;  // in list order (in the order added while pendingSort)
    std::size_t cursor = kNoCursor;       // index of the entry NextListedEvent hands out next
    bool ascending = true;                // keys never decrease from first to last
    // A list built by date from empty, with nothing read from it yet, is kept in the order
    // added and sorted once, by key and tie, when it is first read: the same order the
    // insertions one by one would give, in O(n log n) instead of O(n^2).
    bool pendingSort = false;
    std::int64_t firstKey = 0;  // the key of the first entry, while pendingSort
    // How many entries the local heap holds room for; tests lower it to reach the
    // out-of-memory path.
    std::size_t capacity = std::numeric_limits<std::size_t>::max();
};

struct PrintLinesState {
    std::deque<std::string> lines;  // the first line at the front
    // How many lines the local heap holds room for (see EventListState::capacity).
    std::size_t capacity = std::numeric_limits<std::size_t>::max();
};

// Makes the list empty; a new scan starts with it.
void ResetEventList(Store store);

// Adds an entry by the store's sortByDate (Options.SortByDate): off, at the end; on, before the first entry after
// the first one whose key is greater than or equal to the key, or at the end. So equal
// keys added as 1, 2, 3, 4 come out 1, 4, 3, 2. 1 when added; 0 when there is no room,
// after telling the user (Store::TellNoRoom), with the list unchanged.
int AddToEventList(Store store, std::int32_t recordNumber, std::int64_t sortKey);

// Puts a list built by date in its order (see EventListState::pendingSort); a list in
// order already stays as it is.
void SortPending(EventListState& list);

// The record number of the cursor entry, moving the cursor on; -1 past the last entry.
std::int32_t NextListedEvent(Store store);

// Releases every entry and makes the list empty.
void FreeEventList(Store store);

// Each listed event in list order, with its record as `scan` reads it (one read of the
// file the list was collected from, so that another copy of Kiv compressing the file
// meanwhile cannot make a number name another record): take(n, record) for each record that
// reads whole, the others passed over. False as soon as take gives false.
bool ForEachListedEvent(Store store, EventScan& scan, const std::function<bool(std::int32_t, const EventRecord&)>& take);

// The records a scan listed, kept as it read them, for a caller that must not read the file
// again; in increasing record number, as a scan hands them out.
class KeptEvents {
public:
    void Keep(std::int32_t n, const EventRecord& record);
    // Null when record n was not kept.
    const EventRecord* Find(std::int32_t n) const;

private:
    std::vector<std::pair<std::int32_t, EventRecord>> records_;
};

// The same for records the scan kept: each listed event in list order, its record put into
// CurrentEvent first; events not kept are passed over.
bool ForEachListedEvent(Store store, const KeptEvents& kept,
                        const std::function<bool(std::int32_t, const EventRecord&)>& take);

// Appends a copy of the text to PrintLines and counts it in PrintLineCount. 1 when added;
// 0 when there is no room, after telling the user in a box owned by `owner`
// (Store::TellNoRoom).
int AddPrintLine(Store store, WindowHandle owner, const std::string& text);

// Releases every line; PrintLineCount stays as it is.
void FreePrintLines(Store store);

// For the print job, which consumes the lines from the front: moves the first line into
// `text` and releases it. False when no line is left.
bool TakeFirstPrintLine(Store store, std::string& text);

}  // namespace kiv
