// The listing of a time log, DLG_LOGLIST: the computer log or the logged-on client's work
// log, line by line with the time worked and the total. It only reads the log.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

inline constexpr int kLogListHeading = 102;
inline constexpr int kLogListBox = 302;

// Runs DLG_LOGLIST for the log OperationMode names (ModeListComputerLog or
// ModeListWorkLog); does nothing while another first-level dialog is open.
void RunLogListDialog(Program& kiv, WindowHandle owner);

// The dialog procedure.
bool LOGLISTPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
