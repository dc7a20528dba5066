/*
 * Carries out the commands that add, edit, delete, view and compress events. Edit and Delete first
 * settle SearchScope, then open the same list dialog and differ only in the mode they pass. Adding
 * repeats the entry dialog until it returns 0, and compressing works under the data folder's lock
 * behind a notify box.
 */
#include "events/event_commands.h"

#include <memory>
#include <string>

#include "common/folder_lock.h"
#include "common/notify_box.h"
#include "events/event_changes.h"
#include "events/event_entry.h"
#include "events/event_list.h"
#include "events/search_dialogs.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"
#include "store/data_files.h"

namespace kiv {

namespace {

// Which events Edit and Delete list: asked when Search is on, else all of them. False
// when the user cancelled.
bool ChooseListedEvents(Program& kiv, WindowHandle mainWindow) {
    if (kiv.settings.Options.Search == 0) {
        // Set on purpose: SearchScope is shared and may still hold the choice of an earlier
        // search.
        kiv.events.SearchScope = ScopeAll;
        return true;
    }
    return SearchScopeDialog(kiv, mainWindow) != 0;
}

const char* const kNotCompressedText = "Your Event File Was NOT Compressed";

void ReportCompression(Program& kiv, WindowHandle owner, bool compressed) {
    if (compressed) {
        kiv.ui().MessageBox(owner, "Your Event File Was Compressed", kKivCaption, MbIcon::Information, MbButtons::Ok);
    } else {
        kiv.ui().MessageBox(owner, "An Error Occurred\r\nYour Event File Was NOT Compressed", kKivCaption,
                            MbIcon::Exclamation, MbButtons::Ok);
    }
}

}  // namespace

void AddEvents(Program& kiv, WindowHandle mainWindow) {
    for (;;) {
        // Cleared on each pass, so that the next entry does not start with the previous event's
        // text, category or priority.
        ClearEvent(kiv.store.CurrentEvent);
        kiv.events.PendingCategory = 0;
        kiv.events.PendingPriority = 0;
        if (EditEventDialog(kiv, mainWindow) == 0) return;
        kiv.ui().SetCursor(CursorKind::Hourglass);
        kiv.store.CurrentEvent.inUse = 1;
        // The result is not needed: StoreAddedEvent tells the user of a failure itself, and the
        // loop goes on with an empty entry either way.
        StoreAddedEvent(kiv, mainWindow);
        kiv.ui().SetCursor(CursorKind::Arrow);
    }
}

void EditEventCommand(Program& kiv, WindowHandle mainWindow) {
    if (ChooseListedEvents(kiv, mainWindow)) EventListDialog(kiv, mainWindow, ModeEdit);
}

void DeleteEventCommand(Program& kiv, WindowHandle mainWindow) {
    if (ChooseListedEvents(kiv, mainWindow)) EventListDialog(kiv, mainWindow, ModeDelete);
}

void ViewOldEventsCommand(Program& kiv, WindowHandle mainWindow) {
    kiv.events.SearchScope = ScopeAll;
    EventListDialog(kiv, mainWindow, ModeViewSaved);
}

void CompressEventFile(Program& kiv, WindowHandle owner) {
    Ui& ui = kiv.ui();
    if (ui.MessageBox(owner, "Compress Event File", kKivCaption, MbIcon::Question, MbButtons::OkCancel) != IDOK) return;
    // NotifyBox is a toggle, so this opening needs exactly one closing below. The instance is
    // passed because the box has no parent.
    NotifyBox(kiv, kNoWindow, "Compressing Event File", "kiv", kiv.app.InstanceHandle);
    ui.SetCursor(CursorKind::Hourglass);
    // The lock from the reading of the file to its replacement: a change another copy of
    // Kiv makes meanwhile would be lost with the old file.
    bool locked = false;
    bool compressed = false;
    // The lock lives only inside this block and is gone before the result is shown. locked
    // outlives it to tell a busy folder from a compression that failed.
    if (std::unique_ptr<FolderLock> lock = kiv.files().LockFolder()) {
        locked = true;
        compressed = CompressEvents(kiv);
    }
    CloseNotifyBox(kiv);
    ui.SetCursor(CursorKind::Arrow);
    if (!locked) ReportFolderBusy(kiv, owner, kNotCompressedText);
    else ReportCompression(kiv, owner, compressed);
}

}  // namespace kiv
