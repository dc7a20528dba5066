/*
 * Asks which events a search covers and, for a day, month or year, which number to look for,
 * leaving the answers in SearchScope and SearchKey. The scope dialog keeps its choice in its own
 * state until OK, then stores it and opens the value dialog on top of itself. The value dialog
 * reads SearchScope back to decide which of its three fields to enable, so the scope has to be
 * stored first. Giving up in the value dialog resets both answers and closes the scope dialog with
 * 0 as well.
 */
#include "events/search_dialogs.h"

#include <array>
#include <string>

#include "app/program.h"
#include "events/event_format.h"
#include "platform/ui/ui.h"
#include "store/calendar.h"

namespace kiv {

namespace {

struct ScopeButton {
    int id;
    std::int16_t scope;
};
constexpr std::array<ScopeButton, 4> kScopeButtons{{
    {kScopeAllButton, ScopeAll},
    {kScopeDayButton, ScopeDay},
    {kScopeMonthButton, ScopeMonth},
    {kScopeYearButton, ScopeYear},
}};

// ---- DLG_SEARCH -------------------------------------------------------------------------

void MarkScope(Program& kiv, WindowHandle dialog, std::int16_t scope) {
    for (const ScopeButton& button : kScopeButtons) kiv.ui().CheckDlgButton(dialog, button.id, button.scope == scope);
}

bool OnScopeInit(Program& kiv, SearchScopeState& state, WindowHandle dialog) {
    // Each opening starts from ScopeAll, whatever was searched for last. The choice stays in
    // state.pending, so cancelling this dialog leaves SearchScope as it was.
    state.pending = ScopeAll;
    MarkScope(kiv, dialog, state.pending);
    return true;
}

void OnScopeChosen(Program& kiv, SearchScopeState& state, WindowHandle dialog, WParam id) {
    for (const ScopeButton& button : kScopeButtons) {
        if (button.id != id) continue;
        state.pending = button.scope;
        MarkScope(kiv, dialog, state.pending);
    }
}

void OnScopeContinue(Program& kiv, const SearchScopeState& state, WindowHandle dialog) {
    // Stored before SearchValueDialog runs, because AskedPartOf picks the field by SearchScope.
    // ScopeAll needs no number: the value dialog is skipped and SearchKey keeps its earlier text.
    kiv.events.SearchScope = state.pending;
    if (state.pending == ScopeAll || SearchValueDialog(kiv, dialog) == 1) {
        kiv.ui().EndDialog(dialog, 1);
        return;
    }
    kiv.events.SearchScope = ScopeNone;
    kiv.ui().EndDialog(dialog, 0);
}

bool OnScopeCommand(Program& kiv, SearchScopeState& state, WindowHandle dialog, WParam id) {
    if (id == IDOK) OnScopeContinue(kiv, state, dialog);
    else if (id == IDCANCEL) kiv.ui().EndDialog(dialog, 0);
    else OnScopeChosen(kiv, state, dialog, id);
    return true;
}

// ---- DLG_GETSEARCH ----------------------------------------------------------------------

// The field of the part SearchScope names, 0 for none, with its length and today's value.
struct AskedPart {
    int field = 0;
    int chars = 0;
    int today = 0;
};

// Worked out afresh at opening and at OK, so both use the same field as long as SearchScope and
// DateOrder don't change in between. With the day-month-year order and ScopeMonth it gives field
// 305, kDayMonthChars and today's month.
AskedPart AskedPartOf(Program& kiv) {
    DateFieldLayout layout = SearchFieldLayout(kiv.settings.DateOrder);
    Date today = ReadToday(kiv);
    switch (kiv.events.SearchScope) {
    case ScopeMonth: return {layout.month, kDayMonthChars, today.month};
    case ScopeDay: return {layout.day, kDayMonthChars, today.day};
    case ScopeYear: return {layout.year, kYearChars, today.year};
    default: return {};
    }
}

bool OnValueInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    DateFieldLayout layout = SearchFieldLayout(kiv.settings.DateOrder);
    AskedPart asked = AskedPartOf(kiv);
    // Labels are paired with fields by position, so layout.labels has to follow the order of
    // kSearchValueFields. Only the asked field and its label are enabled; with no part asked,
    // asked.field is 0 and all stay disabled.
    for (std::size_t k = 0; k < kSearchValueFields.size(); ++k) {
        int field = kSearchValueFields[k];
        ui.SetDlgItemText(dialog, SearchLabelOf(field), std::string(layout.labels[k]));
        ui.EnableDlgItem(dialog, field, field == asked.field);
        ui.EnableDlgItem(dialog, SearchLabelOf(field), field == asked.field);
    }
    if (asked.field == 0) return true;
    ui.LimitDlgItemText(dialog, asked.field, asked.chars);
    ui.SetDlgItemText(dialog, asked.field, std::to_string(asked.today));
    ui.SetDlgItemFocus(dialog, asked.field);
    // False tells the dialog manager that the focus has been set here; true would let it move the
    // focus to its own default control.
    return false;
}

void OnValueOk(Program& kiv, WindowHandle dialog) {
    AskedPart asked = AskedPartOf(kiv);
    kiv.events.SearchKey = asked.field == 0
                             ? std::string()
                             : kiv.ui().GetDlgItemText(dialog, asked.field, static_cast<std::size_t>(asked.chars));
    kiv.ui().EndDialog(dialog, 1);
}

void OnValueCancel(Program& kiv, WindowHandle dialog) {
    kiv.events.SearchKey.clear();
    kiv.events.SearchScope = ScopeNone;
    kiv.ui().EndDialog(dialog, 0);
}

bool OnValueCommand(Program& kiv, WindowHandle dialog, WParam id) {
    if (id == IDOK) OnValueOk(kiv, dialog);
    else if (id == IDCANCEL) OnValueCancel(kiv, dialog);
    return true;
}

}  // namespace

// The three numbers are the field ids of month, day and year, in that order, while the labels run
// in the order the parts are shown. For year-month-day, the year is typed in field 304 and so
// "Year" is the first label.
DateFieldLayout SearchFieldLayout(std::int16_t dateOrder) {
    switch (PartOrderOf(dateOrder)) {
    case PartOrder::DayMonthYear: return {305, 304, 306, {"Day", "Month", "Year"}};
    case PartOrder::YearMonthDay: return {305, 306, 304, {"Year", "Month", "Day"}};
    case PartOrder::MonthDayYear: break;
    }
    return {304, 305, 306, {"Month", "Day", "Year"}};
}

bool SEARCHPROC(Program& kiv, SearchScopeState& state, WindowHandle dialog, Msg message, WParam wParam,
                LParam /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG: return OnScopeInit(kiv, state, dialog);
    case WM_COMMAND: return OnScopeCommand(kiv, state, dialog, wParam);
    default: return false;
    }
}

bool GETSEARCHPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG: return OnValueInit(kiv, dialog);
    case WM_COMMAND: return OnValueCommand(kiv, dialog, wParam);
    default: return false;
    }
}

int SearchScopeDialog(Program& kiv, WindowHandle owner) {
    SearchScopeState state;
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_SEARCH", owner,
                            [&kiv, &state](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return SEARCHPROC(kiv, state, dialog, message, wParam, lParam);
                            });
}

int SearchValueDialog(Program& kiv, WindowHandle owner) {
    // Takes the SecondLevel slot because the scope dialog, run under FirstLevel, is still open
    // beneath it.
    int result = RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::SecondLevel, "DLG_GETSEARCH", owner,
                                  [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                      return GETSEARCHPROC(kiv, dialog, message, wParam, lParam);
                                  });
    // A value dialog that could not be shown is a cancel.
    if (result != 1) {
        kiv.events.SearchKey.clear();
        kiv.events.SearchScope = ScopeNone;
    }
    return result;
}

}  // namespace kiv
