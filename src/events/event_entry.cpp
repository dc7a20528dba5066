/*
 * Runs the event dialog: it shows CurrentEvent, checks what was typed on Continue, asks for
 * category and priority, and hands the finished record back in CurrentEvent. The regional date
 * order decides which control holds which date part, so filling and reading go through the same
 * layout. The new record is built aside and copied over as the last step, so a cancel on the way
 * leaves CurrentEvent as the caller loaded it.
 */
#include "events/event_entry.h"

#include <string>

#include "app/program.h"
#include "events/category_dialog.h"
#include "events/event_entry_rules.h"
#include "platform/ui/ui.h"
#include "store/category.h"

namespace kiv {

namespace {

// Ordered by place on the screen, not by date part. Index k ties a field to its label and to
// layout.labels[k], so reordering one array alone would put a name over the wrong field.
constexpr int kFieldIds[3] = {kEntryLeftField, kEntryMiddleField, kEntryRightField};
constexpr int kLabelIds[3] = {kEntryLeftLabel, kEntryMiddleLabel, kEntryRightLabel};

// Gives empty text for a value at or below the limit: with a limit of 1988, 1993 gives "1993" and
// 0 gives nothing.
std::string NumberAbove(int value, int above) { return value > above ? std::to_string(value) : std::string(); }

void LayOutDateFields(Program& kiv, WindowHandle dialog, const DateFieldLayout& layout) {
    Ui& ui = kiv.ui();
    for (int k = 0; k < 3; ++k) {
        ui.SetDlgItemText(dialog, kLabelIds[k], std::string(layout.labels[static_cast<std::size_t>(k)]));
        // The year sits in the left field for year-month-day and in the right one otherwise, so
        // the longer limit follows the layout and not the position.
        ui.LimitDlgItemText(dialog, kFieldIds[k], kFieldIds[k] == layout.year ? kYearChars : kDayMonthChars);
    }
    ui.LimitDlgItemText(dialog, kEntryEarlyField, kEarlyDaysChars);
    ui.LimitDlgItemText(dialog, kEntryNoticeField, static_cast<int>(kNoticeMaxLength));
}

void FillFromCurrentEvent(Program& kiv, WindowHandle dialog, const DateFieldLayout& layout) {
    Ui& ui = kiv.ui();
    const EventRecord& event = kiv.store.CurrentEvent;
    ui.SetDlgItemText(dialog, layout.month, NumberAbove(event.month, 0));
    ui.SetDlgItemText(dialog, layout.day, NumberAbove(event.day, 0));
    // A year of 1988 or before never was a year Kiv could mean: it shows as every year.
    ui.SetDlgItemText(dialog, layout.year, NumberAbove(event.year, 1988));
    ui.SetDlgItemText(dialog, kEntryRecordText, NumberAbove(event.recordNumber, 0));
    // Unlike the date parts, 0 is shown as a number. A stored 20 shows as 14, which Continue
    // accepts, where 20 would be refused.
    ui.SetDlgItemText(dialog, kEntryEarlyField, std::to_string(ShownEarlyDays(event.earlyDays)));
    ui.SetDlgItemText(dialog, kEntryNoticeField, event.notice);
    ui.SetDlgItemText(dialog, kEntryCategoryText, std::string(EventCategoryLabel(event.category)));
    ui.SetDlgItemText(dialog, kEntryPriorityText, event.priority == 0 ? "" : std::to_string(event.priority));
}

bool OnEntryInit(Program& kiv, WindowHandle dialog) {
    DateFieldLayout layout = EditDateFieldLayout(kiv.settings.DateOrder);
    LayOutDateFields(kiv, dialog, layout);
    FillFromCurrentEvent(kiv, dialog, layout);
    return true;
}

TypedEvent ReadTypedEvent(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    // Has to be the layout the fields were labelled with: for day-month-year the month is read
    // from 114 and the day from 110.
    DateFieldLayout layout = EditDateFieldLayout(kiv.settings.DateOrder);
    TypedEvent typed;
    typed.month = ui.GetDlgItemText(dialog, layout.month, kDayMonthChars);
    typed.day = ui.GetDlgItemText(dialog, layout.day, kDayMonthChars);
    typed.year = ui.GetDlgItemText(dialog, layout.year, kYearChars);
    typed.notice = ui.GetDlgItemText(dialog, kEntryNoticeField, kNoticeMaxLength);
    typed.earlyDays = ui.GetDlgItemText(dialog, kEntryEarlyField, kEarlyDaysChars);
    return typed;
}

// "Continue": a valid event goes on to its category and priority; a wrong field is named
// and the dialog stays open with everything typed.
void OnEntryContinue(Program& kiv, WindowHandle dialog) {
    EventRecord event;
    // CheckTypedEvent sets just the notice, the date and the early notice, so the other fields
    // come from this clearing and not from the event being edited.
    ClearEvent(event);
    if (const char* problem = CheckTypedEvent(ReadTypedEvent(kiv, dialog), event)) {
        kiv.ui().MessageBox(dialog, problem, kEntryMessageCaption, MbIcon::Question, MbButtons::Ok);
        return;
    }
    // A cancel here closes the event dialog as well, and what was typed is dropped.
    if (CategoryDialog(kiv, dialog) == 0) {
        kiv.ui().EndDialog(dialog, 0);
        return;
    }
    // The choices come back through the Pending fields, as the return value only tells confirmed
    // from cancelled.
    event.category = kiv.events.PendingCategory;
    event.priority = kiv.events.PendingPriority;
    // The caller reads CurrentEvent after a result of 1. One that needs the old record, as the
    // event list does, must copy it before opening the dialog.
    kiv.store.CurrentEvent = event;
    kiv.ui().EndDialog(dialog, 1);
}

bool OnEntryCommand(Program& kiv, WindowHandle dialog, WParam id) {
    if (id == IDOK) OnEntryContinue(kiv, dialog);
    else if (id == IDCANCEL) kiv.ui().EndDialog(dialog, 0);
    // Commands from the other controls count as handled too, though nothing is done for them.
    return true;
}

}  // namespace

bool EDITPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG: return OnEntryInit(kiv, dialog);
    case WM_COMMAND: return OnEntryCommand(kiv, dialog, wParam);
    default: return false;
    }
}

int EditEventDialog(Program& kiv, WindowHandle owner) {
    // The slot differs from the event list's FirstLevel, so this dialog can open on top of the
    // list.
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::EventEntry, "DLG_EDITDATE", owner,
                            [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return EDITPROC(kiv, dialog, message, wParam, lParam);
                            });
}

}  // namespace kiv
