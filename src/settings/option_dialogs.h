// The two option dialogs: "Program Options" (what Kiv does after the start-up check, and
// whether it reports an empty check) and "Weekend Days" (the weekend of the month calendar).
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Control ids of DLG_SETOPTIONS: the display buttons in the order of the Display values
// CheckThenQuit, Minimized, Standard, and the switch of Notice.
inline constexpr int kOptionsDisplayButtons[] = {701, 702, 703};
inline constexpr int kOptionsNoticeSwitch = 704;

// Control ids of DLG_WEEKEND: the boxes run Monday (101) to Sunday (107), while the
// weekend flags run Sunday (0) to Saturday (6).
inline constexpr int kWeekendMondayBox = 101;
inline constexpr int kWeekendSundayBox = 107;

// The private command OPTIONSPROC posts to its own dialog after a display button was
// clicked: the marks follow Display once it is handled.
inline constexpr WParam kOptionsRefreshMarks = 1024;

// Runs DLG_SETOPTIONS. Save: writes the options (SaveOptions) and returns its result.
// Cancel or Escape: Display and Notice are put back as they were, and 0 is returned. Shows
// nothing and returns 0 when the first-level dialog slot is taken.
int OptionsDialog(Program& kiv, WindowHandle owner);
bool OPTIONSPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

// Runs DLG_WEEKEND on a working copy of Weekend: 1 when the user chose "Save" (Weekend then
// holds the copy; the caller writes the options), 0 for "Cancel". When the slot it shares
// with the calendar's day list is taken it returns the result of its last run (0 before the
// first) without showing anything.
int WeekendDialog(Program& kiv, WindowHandle owner);
bool WEEKENDPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
