/*
 * Shows the due and pending events in a list box and lets the user open, and from there delete,
 * one of them. Each line carries its record number, while state.shown keeps the event as it was
 * read, so that a chosen line can be checked against the file before it is used. When the two
 * differ, the list is built anew from a fresh scan. The dialog also closes by itself once its last
 * line is deleted or a new scan finds nothing.
 */
#include "events/due_list_dialog.h"

#include "app/program.h"
#include "events/event_changes.h"
#include "events/event_format.h"
#include "events/show_event_dialog.h"
#include "events/todays_check.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"
#include "store/event_file.h"
#include "store/event_list.h"

namespace kiv {

namespace {

// The result tells whether events were found at opening, so it stays 1 even when the user has
// since deleted them all.
void CloseDueList(Program& kiv, const DueListState& state, WindowHandle dialog) {
    kiv.ui().EndDialog(dialog, state.found ? 1 : 0);
}

// One line per listed event, each carrying its record number, from one read of the event
// file. False when the list box ran out of room (the user was told).
bool FillDueLines(Program& kiv, DueListState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    state.shown.Clear();
    EventScan file(kiv, EventFileKind::Events);
    return ForEachListedEvent(kiv, file, [&](std::int32_t c, const EventRecord& event) {
        state.shown.Keep(c, event);
        int line = ui.ListAddString(dialog, kDueListBox, FormatDueLine(kiv, event));
        // Checked before line is used as an index. The false returned here ends up as the result
        // of FillDueLines, on which both callers close the dialog.
        if (line == LB_ERRSPACE) {
            ui.MessageBox(dialog, "Out Of Memory", kKivCaption, MbIcon::Stop, MbButtons::Ok);
            return false;
        }
        // The record number travels with the line because a line's position changes when one above
        // it is deleted.
        ui.ListSetItemData(dialog, kDueListBox, line, c);
        return true;
    });
}

bool OnDueListInit(Program& kiv, DueListState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    ui.SetDlgItemText(dialog, kDueListHeader, DueListHeader(kiv.settings.DateOrder));
    // The heading in the lines' own fixed-pitch font, so that each of its words stands over its column.
    ui.SetDlgItemFont(dialog, kDueListHeader, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetDlgItemRedraw(dialog, kDueListBox, true);
    ui.SetDlgItemFont(dialog, kDueListBox, ui.GetStockFont(StockFont::SystemFixed));
    // The scan leaves its events in the shared event list, which FillDueLines then walks;
    // FreeEventList may therefore come only after the filling.
    DueScan scan = CollectDueEvents(kiv);
    state.found = scan.found;
    ui.SetCursor(CursorKind::Hourglass);
    bool close = scan.found && scan.complete && !FillDueLines(kiv, state, dialog);
    ui.SetCursor(CursorKind::Arrow);
    if (!scan.found) {
        ReportNoEventsFound(kiv, dialog);
        close = true;
    }
    FreeEventList(kiv);
    if (close) CloseDueList(kiv, state, dialog);
    ui.SetDlgItemFocus(dialog, kDueListBox);
    // False from WM_INITDIALOG means that the focus was set here and is to stay on the list box;
    // true would hand it to the default control.
    return false;
}

// Lists the due events anew, after another copy of Kiv changed the event file; closes the
// list when none is left.
void RefreshDueList(Program& kiv, DueListState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    // Drawing stays off while the lines are replaced, so the list does not flicker; it must be
    // switched on again below on every path.
    ui.SetDlgItemRedraw(dialog, kDueListBox, false);
    ui.ListResetContent(dialog, kDueListBox);
    state.shown.Clear();
    DueScan scan = CollectDueEvents(kiv);
    ui.SetCursor(CursorKind::Hourglass);
    // Unlike at opening, an empty scan closes the list without a message. state.found is left
    // alone, as it speaks of the opening.
    bool close = !scan.found || (scan.complete && !FillDueLines(kiv, state, dialog));
    ui.SetCursor(CursorKind::Arrow);
    FreeEventList(kiv);
    ui.SetDlgItemRedraw(dialog, kDueListBox, true);
    if (close) CloseDueList(kiv, state, dialog);
}

// The user chose a line: its event comes up, and leaves the list when it is deleted.
void OnDueLineChosen(Program& kiv, DueListState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    int line = ui.ListGetCurSel(dialog, kDueListBox);
    if (line < 0) return;
    std::int32_t c = ui.ListGetItemData(dialog, kDueListBox, line);
    // The order matters: ReadEvent loads the record into CurrentEvent, and only then can Showed
    // compare it with what the line was made from. A record that was freed, reused or moved since
    // then leads to a refresh instead of the wrong event.
    if (ReadEvent(kiv, c) != 1 || !state.shown.Showed(c, kiv.store.CurrentEvent)) {
        ReportChangedElsewhere(kiv, dialog);
        RefreshDueList(kiv, state, dialog);
        return;
    }
    // A copy, not a reference: CurrentEvent is shared and is cleared during the deletion, while
    // DeleteShownEvent needs the event as it was read to check the record again under the lock.
    const EventRecord shown = kiv.store.CurrentEvent;
    kiv.store.CurrentEvent.recordNumber = c;
    // Only 1 leads on to the deletion; any other answer leaves both the record and its line as
    // they are.
    if (ShowEventDialog(kiv, kNoWindow) != 1) return;
    ui.SetCursor(CursorKind::Hourglass);
    ChangeResult result = DeleteShownEvent(kiv, dialog, c, shown);
    // The line goes only when the record was really freed. After NotStored it stays, so the user
    // can choose it again.
    if (result == ChangeResult::Stored) {
        state.shown.Forget(c);
        ui.ListDeleteString(dialog, kDueListBox, line);
    }
    ui.SetCursor(CursorKind::Arrow);
    if (result == ChangeResult::ChangedElsewhere) RefreshDueList(kiv, state, dialog);
    else if (result == ChangeResult::Stored && ui.ListGetCount(dialog, kDueListBox) == 0)
        CloseDueList(kiv, state, dialog);
}

bool OnDueListCommand(Program& kiv, DueListState& state, WindowHandle dialog, WParam id, LParam lParam) {
    if (id == kDueListContinue) CloseDueList(kiv, state, dialog);
    else if (id == kDueListBox && ActsOnLine(lParam)) OnDueLineChosen(kiv, state, dialog);
    return true;  // Escape does nothing: only "Continue" closes the list
}

bool OnDueListKey(Program& kiv, DueListState& state, WindowHandle dialog, WParam key, LParam focus) {
    if (!EnterOnSelectedLine(kiv.ui(), dialog, key, focus, kDueListBox)) return false;
    OnDueLineChosen(kiv, state, dialog);
    return true;
}

}  // namespace

bool MULTILISTPROC(Program& kiv, DueListState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnDueListInit(kiv, state, dialog);
    case WM_COMMAND: return OnDueListCommand(kiv, state, dialog, wParam, lParam);
    case WM_KEYDOWN: return OnDueListKey(kiv, state, dialog, wParam, lParam);
    default: return false;
    }
}

int ShowDueEventList(Program& kiv, WindowHandle owner) {
    DueListState state;
    // state lives in this function and is captured by reference, which holds because the call
    // returns only after the dialog has ended.
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_MULTIDATES", owner,
                            [&kiv, &state](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return MULTILISTPROC(kiv, state, dialog, message, wParam, lParam);
                            });
}

}  // namespace kiv
