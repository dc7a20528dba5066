#include "common/about_dialogs.h"

namespace kiv {

bool ONEDLGPROC(Program&, WindowHandle, Msg, WParam, LParam) { return false; }
void MakeSharedDialogProc(Program&) {}
void FreeSharedDialogProc(Program&) {}
int AboutDialog(Program&, WindowHandle) { return 0; }
void HowToResetDialogs(Program&, WindowHandle) {}

}  // namespace kiv
