/*
 * Shows the about and how-to dialogs through one callback kept in kiv.common. MakeSharedDialogProc
 * has to run first; before it, and after FreeSharedDialogProc, the dialogs are quietly skipped.
 */
#include "common/about_dialogs.h"

#include <string_view>

#include "app/program.h"
#include "platform/ui/ui.h"

namespace kiv {

namespace {

// A dialog that could not be made was not confirmed.
int RunSharedDialog(Program& kiv, std::string_view templateName, WindowHandle owner) {
    int result = kiv.ui().DialogBox(templateName, owner, kiv.common.OneDlgProcInstance);
    return result == kDialogFailed ? 0 : result;
}

}  // namespace

bool ONEDLGPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) return true;
    if (message != WM_COMMAND) return false;
    if (wParam == IDOK) kiv.ui().EndDialog(dialog, 1);
    if (wParam == IDCANCEL) kiv.ui().EndDialog(dialog, 0);
    // Other command ids count as handled too, but leave the dialog open.
    return true;
}

void MakeSharedDialogProc(Program& kiv) {
    // The callback refers to the program that stores it, so that object must stay in place while
    // the callback is set.
    kiv.common.OneDlgProcInstance = [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
        return ONEDLGPROC(kiv, dialog, message, wParam, lParam);
    };
}

void FreeSharedDialogProc(Program& kiv) { kiv.common.OneDlgProcInstance = nullptr; }

int AboutDialog(Program& kiv, WindowHandle owner) {
    if (!kiv.common.OneDlgProcInstance) return 0;
    return RunSharedDialog(kiv, "dlg_about", owner);
}

void HowToResetDialogs(Program& kiv, WindowHandle owner) {
    if (!kiv.common.OneDlgProcInstance) return;
    RunSharedDialog(kiv, "dlg_how", owner);
    // The second page follows however the first was closed.
    RunSharedDialog(kiv, "dlg_how2", owner);
}

}  // namespace kiv
