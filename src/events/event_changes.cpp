#include "events/event_changes.h"

#include "app/program.h"
#include "platform/files.h"
#include "platform/ui/ui.h"
#include "store/event_file.h"

namespace kiv {

namespace {

void ReportNotStored(Program& kiv, WindowHandle owner, const char* text) {
    kiv.ui().MessageBox(owner, text, kChangeMessageCaption, MbIcon::Exclamation, MbButtons::Ok);
}

// The copy in the old-event file before a "Delete && Save". True when the deletion may go
// on: the copy was stored, or there is no old-event file to store it in.
bool CopyToSavedFile(Program& kiv, WindowHandle owner) {
    if (AppendSavedEvent(kiv)) return true;
    if (!kiv.files().Exists(kSavedEventFileName)) return true;
    ReportNotStored(kiv, owner, kNotCopiedText);
    return false;
}

}  // namespace

bool StoreAddedEvent(Program& kiv, WindowHandle owner) {
    bool stored = kiv.settings.Options.SaveEventOrder != 0 ? AppendEvent(kiv) : WriteEvent(kiv, 0);
    if (!stored) ReportNotStored(kiv, owner, kNotSavedText);
    return stored;
}

bool StoreEditedEvent(Program& kiv, WindowHandle owner, std::int32_t n) {
    bool stored = WriteEvent(kiv, n);
    if (!stored) ReportNotStored(kiv, owner, kNotSavedText);
    return stored;
}

bool DeleteShownEvent(Program& kiv, WindowHandle owner, std::int32_t n) {
    if (kiv.events.DeleteChoice == DeleteChoiceSave && !CopyToSavedFile(kiv, owner)) return false;
    ClearEvent(kiv.store.CurrentEvent);
    if (WriteEvent(kiv, n)) return true;
    ReportNotStored(kiv, owner, kNotDeletedText);
    return false;
}

}  // namespace kiv
