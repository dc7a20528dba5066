// The four tickler dialogs: the weekday (DLG_ONEWEEKDAY), the text (DLG_TICKLEREDIT), one
// tickler (DLG_ONETICKLER) and the list of ticklers (DLG_LISTTICKLER). Each works on
// CurrentTickler and chooses its captions and buttons by OperationMode.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Control ids.
inline constexpr int kTicklerOk = 1;      // "OK", "Save", the one-tickler and list action button
inline constexpr int kTicklerCancel = 2;  // "Cancel" or "Continue"
inline constexpr int kTicklerWeekdayText = 900;
inline constexpr int kTicklerTextField = 901;
inline constexpr int kTicklerTextShown = 911;
inline constexpr int kTicklerListHeading = 101;
inline constexpr int kTicklerListBox = 302;

// Each runner answers 1 when the user confirmed and 0 otherwise, and 0 at once, showing
// nothing, while another first-level dialog is open.

// Sets CurrentTickler's weekday; "OK" stays disabled until a day is chosen.
int WeekdayDialog(Program& kiv, WindowHandle owner);
// Sets CurrentTickler's text (up to 30 characters, possibly empty).
int TicklerTextDialog(Program& kiv, WindowHandle owner);
// Shows CurrentTickler: "Edit" or "Delete" and "Cancel"; in ModeToday only "Continue".
int TicklerDialog(Program& kiv, WindowHandle owner);
// Lists the tickler file (in ModeToday only today's ticklers) and sets SelectedRecord to
// the position of the line chosen, which in ModeEdit and ModeDelete is its record number.
int TicklerListDialog(Program& kiv, WindowHandle owner);

// The dialog procedures.
bool WEEKDAYPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);
bool TICKLEREDITPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);
bool ONETICKLERPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);
bool LISTTICKLERSPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
