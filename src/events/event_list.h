// The event list DLG_LISTDATE: the events of the event file (to edit or delete) or of the
// old-event file (to look at), as lines of fixed columns, limited by SearchScope and
// SearchKey.
#pragma once

#include <cstdint>

#include "events/event_changes.h"
#include "platform/ui/messages.h"

namespace kiv {

struct Program;
struct EventRecord;

// Control ids of DLG_LISTDATE.
inline constexpr int kEventListBox = 302;
inline constexpr int kEventListHeading = 103;

// Sets OperationMode to mode (ModeEdit, ModeDelete or ModeViewSaved) and runs the list;
// OperationMode is ModeNone again when it returns. Returns at once, showing nothing, when
// a first-level dialog is open already.
void EventListDialog(Program& kiv, WindowHandle owner, std::int16_t mode);

// Whether a record belongs in the list by SearchScope and the number in SearchKey.
bool MatchesSearch(std::int16_t scope, long key, const EventRecord& record);

// What one DLG_LISTDATE keeps while it is open: the mode it was opened in, and the
// events its lines show.
struct EventListDialogState {
    std::int16_t mode = 0;
    ShownEvents shown;
};

// The dialog procedure of DLG_LISTDATE.
bool LISTPROC(Program& kiv, EventListDialogState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
