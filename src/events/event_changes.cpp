/*
 * Writes added, edited and deleted events to the event file, each change under its own hold of the
 * data folder's lock. For an edit or a deletion, the check that the record still holds the event
 * shown and the write after it share one hold, so no other copy of Kiv can slip in between.
 * Message boxes about the outcome wait until the lock is released, since a box may stay open for
 * long and would keep other copies out.
 */
#include "events/event_changes.h"

#include <memory>

#include "app/program.h"
#include "common/folder_lock.h"
#include "platform/files.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"
#include "store/event_file.h"

namespace kiv {

namespace {

void ReportNotStored(Program& kiv, WindowHandle owner, const char* text) {
    kiv.ui().MessageBox(owner, text, kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
}

// What a deletion found; the box that says so comes after the lock is released.
enum class DeleteStep { Deleted, NotCopied, NotDeleted, ChangedElsewhere };

// The copy in the old-event file before a "Delete && Save". True when the deletion may go
// on: the copy was stored, or there is no old-event file to store it in.
bool CopyToSavedFile(Program& kiv) { return AppendSavedEvent(kiv) || !kiv.files().Exists(kSavedEventFileName); }

// The deletion under the lock the caller holds.
DeleteStep DeleteLocked(Program& kiv, std::int32_t n, const EventRecord& shown) {
    // The three steps depend on their order: the check comes before anything is written, and the
    // copy before ClearEvent, which wipes the event to be copied. Writing the cleared event back
    // to record n frees it in place, so the other records keep their numbers.
    if (!EventStillHolds(kiv, n, shown)) return DeleteStep::ChangedElsewhere;
    if (kiv.events.DeleteChoice == DeleteChoiceSave && !CopyToSavedFile(kiv)) return DeleteStep::NotCopied;
    ClearEvent(kiv.store.CurrentEvent);
    return WriteEvent(kiv, n) ? DeleteStep::Deleted : DeleteStep::NotDeleted;
}

}  // namespace

bool StoreAddedEvent(Program& kiv, WindowHandle owner) {
    bool stored = false;
    {
        std::unique_ptr<FolderLock> lock = LockDataFolder(kiv, owner, kNotSavedText);
        if (!lock) return false;
        // Record number 0 names no record here: it asks WriteEvent for the first free one.
        stored = kiv.settings.Options.SaveEventOrder != 0 ? AppendEvent(kiv) : WriteEvent(kiv, 0);
    }
    if (!stored) ReportNotStored(kiv, owner, kNotSavedText);
    return stored;
}

ChangeResult StoreEditedEvent(Program& kiv, WindowHandle owner, std::int32_t n, const EventRecord& shown) {
    // Starts as NotStored, so a failed WriteEvent needs no branch of its own and is reported
    // below.
    ChangeResult result = ChangeResult::NotStored;
    {
        std::unique_ptr<FolderLock> lock = LockDataFolder(kiv, owner, kNotSavedText);
        // Returns past the report below, because LockDataFolder was given the owner and the text
        // to tell the user with.
        if (!lock) return ChangeResult::NotStored;
        if (!EventStillHolds(kiv, n, shown)) result = ChangeResult::ChangedElsewhere;
        else if (WriteEvent(kiv, n)) result = ChangeResult::Stored;
    }
    if (result == ChangeResult::ChangedElsewhere) ReportChangedElsewhere(kiv, owner);
    if (result == ChangeResult::NotStored) ReportNotStored(kiv, owner, kNotSavedText);
    return result;
}

ChangeResult DeleteShownEvent(Program& kiv, WindowHandle owner, std::int32_t n, const EventRecord& shown) {
    DeleteStep step = DeleteStep::NotDeleted;
    {
        std::unique_ptr<FolderLock> lock = LockDataFolder(kiv, owner, kNotDeletedText);
        if (!lock) return ChangeResult::NotStored;
        step = DeleteLocked(kiv, n, shown);
    }
    switch (step) {
    case DeleteStep::Deleted: return ChangeResult::Stored;
    case DeleteStep::ChangedElsewhere: ReportChangedElsewhere(kiv, owner); return ChangeResult::ChangedElsewhere;
    case DeleteStep::NotCopied: ReportNotStored(kiv, owner, kNotCopiedText); return ChangeResult::NotStored;
    case DeleteStep::NotDeleted: ReportNotStored(kiv, owner, kNotDeletedText); return ChangeResult::NotStored;
    }
    return ChangeResult::NotStored;
}

DeleteOutcome DeleteEventRecord(Program& kiv, std::int32_t n, const EventRecord& shown) {
    // Takes the lock directly instead of through LockDataFolder, which wants an owner window; a
    // busy folder becomes a result for the caller to report. The lock is held until the function
    // returns.
    std::unique_ptr<FolderLock> lock = kiv.files().LockFolder();
    if (!lock) return DeleteOutcome::FolderBusy;
    switch (DeleteLocked(kiv, n, shown)) {
    case DeleteStep::Deleted: return DeleteOutcome::Deleted;
    case DeleteStep::NotCopied: return DeleteOutcome::NotCopied;
    case DeleteStep::NotDeleted: return DeleteOutcome::NotDeleted;
    case DeleteStep::ChangedElsewhere: return DeleteOutcome::ChangedElsewhere;
    }
    return DeleteOutcome::NotDeleted;
}

void ReportChangedElsewhere(Program& kiv, WindowHandle owner) {
    kiv.ui().MessageBox(owner, kChangedElsewhereText, kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
}

}  // namespace kiv
