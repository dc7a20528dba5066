// Storing what the user changed in the event dialogs: an added or edited event, and a
// deletion with or without its copy in the old-event file. Each works on CurrentEvent and
// tells the user, in a box owned by `owner`, when the change did not reach the disk whole.
//
// Each change runs under the data folder's lock, taken for that change alone. A change to
// a record chosen earlier first checks, under the lock, that the record still holds the
// event the user was shown: another copy of Kiv may have changed the file or compressed
// it meanwhile, so that the record now holds another event, which is never written over.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/ui/messages.h"
#include "store/event_record.h"

namespace kiv {

struct Program;

inline constexpr const char* kNotSavedText = "Your Event Was NOT Saved";
inline constexpr const char* kNotDeletedText = "Your Event Was NOT Deleted";
inline constexpr const char* kNotCopiedText = "Your Event Was NOT Copied To The Old Event File";
inline constexpr const char* kChangedElsewhereText = "This Event Was Changed By Another Copy Of Kiv";

enum class ChangeResult {
    Stored,            // the change reached the disk whole
    NotStored,         // it did not (the user was told)
    ChangedElsewhere,  // the record no longer holds the event shown: nothing written (the user was told)
};

// Stores CurrentEvent as a new event: after the last record when SaveEventOrder is on,
// else in the first free record. True when it was stored whole.
bool StoreAddedEvent(Program& kiv, WindowHandle owner);

// Rewrites record n with CurrentEvent, when record n still holds `shown`, the event as it
// was read for editing.
ChangeResult StoreEditedEvent(Program& kiv, WindowHandle owner, std::int32_t n, const EventRecord& shown);

// Frees record n as DeleteChoice says, when record n still holds `shown`, the event as it
// was read for showing; CurrentEvent holds the event shown. For "Delete && Save" the
// event is first added to the old-event file. When that copy fails the event is not
// deleted either; a missing old-event file only makes the copy do nothing (start-up makes
// the file again).
ChangeResult DeleteShownEvent(Program& kiv, WindowHandle owner, std::int32_t n, const EventRecord& shown);

// What a deletion without a window found (DeleteEventRecord).
enum class DeleteOutcome {
    Deleted,           // freed, and for DeleteChoiceSave copied to the old-event file first
    FolderBusy,        // the data folder's lock could not be had
    NotCopied,         // the copy failed: nothing was deleted
    NotDeleted,        // the record could not be written
    ChangedElsewhere,  // the record no longer holds `shown`: nothing written
};

// The deletion of DeleteShownEvent without its boxes, for a command line that reports it
// itself: record n is freed as DeleteChoice says, when it still holds `shown`.
DeleteOutcome DeleteEventRecord(Program& kiv, std::int32_t n, const EventRecord& shown);

// The events a list of records shows, by record number, as they were read when the line
// was made: what a change chosen from the list must still find in the record.
class ShownEvents {
public:
    void Clear() { shown_.clear(); }
    void Keep(std::int32_t n, const EventRecord& event) { shown_[n] = EncodeEvent(event); }
    void Forget(std::int32_t n) { shown_.erase(n); }
    // Whether the line of record n showed this event.
    bool Showed(std::int32_t n, const EventRecord& event) const {
        auto found = shown_.find(n);
        return found != shown_.end() && found->second == EncodeEvent(event);
    }

private:
    // The bytes, not the record: 61 bytes a line, without a string on the heap.
    std::unordered_map<std::int32_t, EventBytes> shown_;
};

// Tells the user that the event chosen was changed by another copy of Kiv.
void ReportChangedElsewhere(Program& kiv, WindowHandle owner);

}  // namespace kiv
