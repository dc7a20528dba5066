/*
 * Finds the events that are due or pending today and puts them before the user one at a time. A
 * scan of the event file first gathers the matching record numbers in the program's event list;
 * only then does the check walk that list, reading each record again before showing it.
 * CollectDueEventsOn leaves the list filled, so its caller has to free it, as CheckTodaysEvents
 * does.
 */
#include "events/todays_check.h"

#include "events/event_changes.h"
#include "events/event_format.h"
#include "events/show_event_dialog.h"
#include "resources/caption.h"
#include "store/due_rules.h"
#include "store/event_file.h"
#include "store/event_list.h"

namespace kiv {

namespace {

bool IsDueOrPending(int due) { return due == kDueToday || due == kPending; }

// Shows the event of record c and carries out the user's answer.
void ShowListedEvent(Program& kiv, WindowHandle owner, std::int32_t c) {
    if (ReadEvent(kiv, c) != 1) return;  // gone since the scan: skipped
    // Copied before the record number is overwritten for the dialog, so DeleteShownEvent gets the
    // event as it was read.
    const EventRecord shown = kiv.store.CurrentEvent;
    kiv.store.CurrentEvent.recordNumber = c;
    if (ShowEventDialog(kiv, owner) == 1) DeleteShownEvent(kiv, owner, c, shown);
}

}  // namespace

DueScan CollectDueEvents(Program& kiv) {
    kiv.ui().SetCursor(CursorKind::Hourglass);
    // Today is read once for the whole scan: every event is judged against the same day.
    DueScan scan = CollectDueEventsOn(kiv, ReadToday(kiv));
    kiv.ui().SetCursor(CursorKind::Arrow);
    return scan;
}

DueScan CollectDueEventsOn(Program& kiv, const Date& today, KeptEvents* found) {
    DueScan scan;
    ResetEventList(kiv);
    EventScan records(kiv, EventFileKind::Events);
    for (std::int32_t n; records.Next(n);) {
        if (!IsDueOrPending(CheckEventDueOn(kiv.store, kiv.store.CurrentEvent, today))) continue;
        // Set before the add: if even the first match cannot be listed, CheckTodaysEvents shows no
        // event, skips the "No Events" message and still returns 1.
        scan.found = true;
        if (AddToEventList(kiv, n, kiv.store.EventDateKey) == 0) {
            scan.complete = false;
            break;
        }
        if (found) found->Keep(n, kiv.store.CurrentEvent);
    }
    return scan;
}

void ReportNoEventsFound(Program& kiv, WindowHandle owner) {
    if (kiv.settings.Options.Notice == 0) return;
    kiv.ui().MessageBox(owner, "No Events Were Located For\r\n" + FormatToday(kiv), kKivCaption, MbIcon::Information,
                        MbButtons::Ok);
}

int CheckTodaysEvents(Program& kiv, WindowHandle owner) {
    DueScan scan = CollectDueEvents(kiv);
    if (scan.found && scan.complete) {
        for (std::int32_t c = NextListedEvent(kiv); c != -1; c = NextListedEvent(kiv)) ShowListedEvent(kiv, owner, c);
    }
    // Also releases the partial list of an incomplete scan, which was not shown.
    FreeEventList(kiv);
    if (!scan.found) ReportNoEventsFound(kiv, owner);
    return scan.found ? 1 : 0;
}

}  // namespace kiv
