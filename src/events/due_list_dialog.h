// The list form of today's check: DLG_MULTIDATES lists every due and pending event; a
// line chosen opens the one-event dialog for it. (ShowDueEventList is in todays_check.h.)
#pragma once

#include "events/event_changes.h"
#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Control ids of DLG_MULTIDATES.
inline constexpr int kDueListBox = 302;
inline constexpr int kDueListHeader = 103;
inline constexpr int kDueListContinue = 1;

// What one DLG_MULTIDATES keeps for its whole life.
struct DueListState {
    bool found = false;  // an event was due or pending when it opened
    ShownEvents shown;   // the events the lines show
};

// The dialog procedure of DLG_MULTIDATES.
bool MULTILISTPROC(Program& kiv, DueListState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
