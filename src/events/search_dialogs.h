// The two questions that choose what the event list shows: the scope dialog DLG_SEARCH
// (all events, or those of one day, month or year) and the value dialog DLG_GETSEARCH
// (which day, month or year). The month calendar asks its month and year with the value
// dialog too.
#pragma once

#include <array>
#include <cstdint>

#include "events/event_entry_rules.h"
#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Control ids of DLG_SEARCH.
inline constexpr int kScopeAllButton = 115;
inline constexpr int kScopeDayButton = 114;
inline constexpr int kScopeMonthButton = 110;
inline constexpr int kScopeYearButton = 111;

// Control ids of DLG_GETSEARCH: the value fields 304, 305, 306, top to bottom; each
// field's label is the field's id minus 3.
inline constexpr std::array<int, 3> kSearchValueFields{304, 305, 306};
constexpr int SearchLabelOf(int field) { return field - 3; }

// DLG_GETSEARCH: the fields (kSearchValueFields) by DateOrder.
DateFieldLayout SearchFieldLayout(std::int16_t dateOrder);

// 1 when a scope was chosen (and, for a scope other than all, a value entered):
// SearchScope and SearchKey hold the choice. 0 on cancel, or when a first-level dialog is
// open already.
int SearchScopeDialog(Program& kiv, WindowHandle owner);

// Asks for the value of the part SearchScope names (ScopeMonth, ScopeDay or ScopeYear).
// 1 with the text in SearchKey; 0 with SearchKey empty and SearchScope ScopeNone (also
// when a second-level dialog is open already).
int SearchValueDialog(Program& kiv, WindowHandle owner);

// What one DLG_SEARCH keeps while it is open: the scope of the button chosen last.
struct SearchScopeState {
    std::int16_t pending = 0;
};

// The dialog procedures.
bool SEARCHPROC(Program& kiv, SearchScopeState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);
bool GETSEARCHPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
