#include "events/event_list.h"

#include "app/program.h"
#include "common/number_text.h"
#include "events/event_changes.h"
#include "events/event_entry.h"
#include "events/event_format.h"
#include "events/show_event_dialog.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"
#include "store/due_rules.h"
#include "store/event_file.h"
#include "store/event_list.h"

namespace kiv {

namespace {

EventFileKind FileOf(const EventListDialogState& state) {
    return state.mode == ModeViewSaved ? EventFileKind::Saved : EventFileKind::Events;
}

const char* CaptionOf(std::int16_t mode) {
    switch (mode) {
    case ModeEdit: return "Edit Event";
    case ModeDelete: return "Delete Event";
    case ModeViewSaved: return "View Save File";
    default: return "";
    }
}

// Every record in use that the search matches goes into the EventList with its date key
// (its next due date). False when the EventList ran out of room: nothing is shown then.
bool CollectListedEvents(Program& kiv, EventScan& records) {
    ResetEventList(kiv);
    long key = ReadNumber(kiv.events.SearchKey);
    Date today = ReadToday(kiv);
    for (std::int32_t n; records.Next(n);) {
        const EventRecord& event = kiv.store.CurrentEvent;
        if (event.inUse == 0 || !MatchesSearch(kiv.events.SearchScope, key, event)) continue;
        CheckEventDueOn(kiv.store, event, today);
        if (AddToEventList(kiv, n, kiv.store.EventDateKey) == 0) return false;
    }
    return true;
}

void CloseEventList(Program& kiv, WindowHandle dialog) {
    kiv.app.SelectedRecord = -1;
    kiv.app.OperationMode = ModeNone;
    kiv.ui().EndDialog(dialog, 0);
}

// The lines, each carrying its record number, read from the file the collection read, so
// that another copy of Kiv compressing meanwhile cannot make the lines name other records.
// False when the list box ran out of room (the user was told).
bool FillEventLines(Program& kiv, EventListDialogState& state, EventScan& records, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    return ForEachListedEvent(kiv, records, [&](std::int32_t n, const EventRecord& event) {
        if (state.mode != ModeViewSaved) state.shown.Keep(n, event);
        int line = ui.ListAddString(dialog, kEventListBox, FormatEventLine(kiv, n, event));
        if (line == LB_ERRSPACE) {
            ui.MessageBox(dialog, "Out Of Memory", kKivCaption, MbIcon::Stop, MbButtons::Ok);
            return false;
        }
        ui.ListSetItemData(dialog, kEventListBox, line, n);
        return true;
    });
}

// Fills the list box from the file. False when the list box ran out of room (the user
// was told); a list that ran out of room while collecting shows no lines.
bool ShowListedLines(Program& kiv, EventListDialogState& state, WindowHandle dialog) {
    state.shown.Clear();
    EventScan records(kiv, FileOf(state), 0);
    bool filled = !CollectListedEvents(kiv, records) || FillEventLines(kiv, state, records, dialog);
    FreeEventList(kiv);
    return filled;
}

bool OnListInit(Program& kiv, EventListDialogState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    state.mode = kiv.app.OperationMode;
    ui.SetCursor(CursorKind::Hourglass);
    ui.SetWindowText(dialog, CaptionOf(state.mode));
    ui.SetDlgItemText(dialog, kEventListHeading, EventListHeading(kiv.settings.DateOrder));
    // The heading in the lines' own fixed-pitch font, so that each of its words stands over its column.
    ui.SetDlgItemFont(dialog, kEventListHeading, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetDlgItemFont(dialog, kEventListBox, ui.GetStockFont(StockFont::SystemFixed));
    bool filled = ShowListedLines(kiv, state, dialog);
    ui.SetCursor(CursorKind::Arrow);
    ui.SetDlgItemFocus(dialog, kEventListBox);
    kiv.app.SelectedRecord = -1;
    if (!filled) CloseEventList(kiv, dialog);
    return false;
}

// Shows the list anew from the file, after another copy of Kiv changed it.
void RefreshEventList(Program& kiv, EventListDialogState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    ui.SetCursor(CursorKind::Hourglass);
    ui.SetDlgItemRedraw(dialog, kEventListBox, false);
    ui.ListResetContent(dialog, kEventListBox);
    bool filled = ShowListedLines(kiv, state, dialog);
    ui.SetDlgItemRedraw(dialog, kEventListBox, true);
    ui.SetCursor(CursorKind::Arrow);
    kiv.app.SelectedRecord = -1;
    if (!filled) CloseEventList(kiv, dialog);
}

// Reads record n for a change chosen from the list. False, after telling the user and
// showing the list anew, when the record no longer holds the event its line showed.
bool ReadChosenEvent(Program& kiv, EventListDialogState& state, WindowHandle dialog, std::int32_t n) {
    if (ReadEvent(kiv, n) == 1 && state.shown.Showed(n, kiv.store.CurrentEvent)) return true;
    ReportChangedElsewhere(kiv, dialog);
    RefreshEventList(kiv, state, dialog);
    return false;
}

// Puts the event's new line where the old one was; the list is not sorted again.
void ReplaceLine(Program& kiv, WindowHandle dialog, int line, std::int32_t n) {
    Ui& ui = kiv.ui();
    ui.SetDlgItemRedraw(dialog, kEventListBox, false);
    ui.ListDeleteString(dialog, kEventListBox, line);
    ui.ListInsertString(dialog, kEventListBox, line, FormatEventLine(kiv, n, kiv.store.CurrentEvent));
    ui.ListSetItemData(dialog, kEventListBox, line, n);
    ui.ListSetCurSel(dialog, kEventListBox, line);
    ui.SetDlgItemRedraw(dialog, kEventListBox, true);
}

void EditListedEvent(Program& kiv, EventListDialogState& state, WindowHandle dialog, int line, std::int32_t n) {
    if (!ReadChosenEvent(kiv, state, dialog, n)) return;
    const EventRecord shown = kiv.store.CurrentEvent;
    kiv.events.PendingCategory = kiv.store.CurrentEvent.category;
    kiv.events.PendingPriority = kiv.store.CurrentEvent.priority;
    if (EditEventDialog(kiv, dialog) != 1) return;
    kiv.ui().SetCursor(CursorKind::Hourglass);
    kiv.store.CurrentEvent.inUse = 1;
    ChangeResult result = StoreEditedEvent(kiv, dialog, n, shown);
    if (result == ChangeResult::Stored) {
        state.shown.Keep(n, kiv.store.CurrentEvent);
        ReplaceLine(kiv, dialog, line, n);
    } else if (result == ChangeResult::ChangedElsewhere) {
        RefreshEventList(kiv, state, dialog);
    }
    kiv.ui().SetCursor(CursorKind::Arrow);
}

void DeleteListedEvent(Program& kiv, EventListDialogState& state, WindowHandle dialog, int line, std::int32_t n) {
    Ui& ui = kiv.ui();
    if (!ReadChosenEvent(kiv, state, dialog, n)) return;
    const EventRecord shown = kiv.store.CurrentEvent;
    if (ShowEventDialog(kiv, dialog) != 1) return;
    ui.SetCursor(CursorKind::Hourglass);
    ChangeResult result = DeleteShownEvent(kiv, dialog, n, shown);
    if (result == ChangeResult::Stored) {
        state.shown.Forget(n);
        ui.ListDeleteString(dialog, kEventListBox, line);
    }
    ui.SetCursor(CursorKind::Arrow);
    if (result == ChangeResult::ChangedElsewhere) RefreshEventList(kiv, state, dialog);
    else if (result == ChangeResult::Stored && ui.ListGetCount(dialog, kEventListBox) == 0) CloseEventList(kiv, dialog);
}

// The line selected is acted on. The record number is the one the line carries, whatever
// its text shows.
void OnLineChosen(Program& kiv, EventListDialogState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    int line = ui.ListGetCurSel(dialog, kEventListBox);
    if (line < 0) return;
    std::int32_t n = ui.ListGetItemData(dialog, kEventListBox, line);
    kiv.app.SelectedRecord = n;
    if (state.mode == ModeEdit) EditListedEvent(kiv, state, dialog, line, n);
    else if (state.mode == ModeDelete) DeleteListedEvent(kiv, state, dialog, line, n);
}

// A click on a line acts at once; the arrows only move the selection, so that the list can
// be browsed, and Enter or a double-click acts on the line selected.
bool OnListCommand(Program& kiv, EventListDialogState& state, WindowHandle dialog, WParam id, LParam lParam) {
    if (id == IDCANCEL) CloseEventList(kiv, dialog);
    else if (id == kEventListBox && ActsOnLine(lParam)) OnLineChosen(kiv, state, dialog);
    return true;
}

bool OnListKey(Program& kiv, EventListDialogState& state, WindowHandle dialog, WParam key, LParam focus) {
    if (!EnterOnSelectedLine(kiv.ui(), dialog, key, focus, kEventListBox)) return false;
    OnLineChosen(kiv, state, dialog);
    return true;
}

}  // namespace

bool MatchesSearch(std::int16_t scope, long key, const EventRecord& record) {
    switch (scope) {
    case ScopeAll: return true;
    case ScopeMonth: return record.month == key;
    case ScopeDay: return record.day == key;
    case ScopeYear: return record.year == key;
    default: return false;
    }
}

bool LISTPROC(Program& kiv, EventListDialogState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnListInit(kiv, state, dialog);
    case WM_COMMAND: return OnListCommand(kiv, state, dialog, wParam, lParam);
    case WM_KEYDOWN: return OnListKey(kiv, state, dialog, wParam, lParam);
    default: return false;
    }
}

void EventListDialog(Program& kiv, WindowHandle owner, std::int16_t mode) {
    if (kiv.guards.IsTaken(GuardSlot::FirstLevel)) return;
    kiv.app.OperationMode = mode;
    EventListDialogState state;
    RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_LISTDATE", owner,
                     [&kiv, &state](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                         return LISTPROC(kiv, state, dialog, message, wParam, lParam);
                     });
    kiv.app.OperationMode = ModeNone;
    kiv.app.SelectedRecord = -1;
}

}  // namespace kiv
