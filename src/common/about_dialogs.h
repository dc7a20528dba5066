// The about box and the two "How" pages, which share one dialog procedure made once at
// start-up and freed at shut-down.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// The shared procedure: the button (or Enter) ends the dialog with 1, Escape with 0.
bool ONEDLGPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

// Makes the callable instance of ONEDLGPROC that the two runners below use (main window
// creation), and frees it again (main window destruction). Until it is made, and after it is
// freed, the runners show nothing.
void MakeSharedDialogProc(Program& kiv);
void FreeSharedDialogProc(Program& kiv);

// Runs "dlg_about"; 1 for the button, 0 for Escape or when nothing could be shown.
int AboutDialog(Program& kiv, WindowHandle owner);

// Runs "dlg_how" and then "dlg_how2"; the second page follows the first whatever the first
// returned, even when the first could not be shown.
void HowToResetDialogs(Program& kiv, WindowHandle owner);

}  // namespace kiv
