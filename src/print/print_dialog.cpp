/*
 * Runs the modeless box shown during a print job and turns a command in it into a cancelled job.
 * PrintJob opens it after disabling the owner; PRINTERABORTPROC then dispatches messages, and the
 * page loop reads UserAbort after each page. State is shared through kiv.print.
 */
#include "print/print_dialog.h"

#include "app/program.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"

namespace kiv {

namespace {

// The caption and the name are set as the dialog opens, so that it is never seen without
// them.
bool OnPrintingInit(Program& kiv, const std::string& documentName, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    ui.EnableSystemMenuItem(dialog, SystemCommand::Close, false);
    ui.SetWindowText(dialog, kKivCaption);
    ui.SetDlgItemText(dialog, kPrintingDocumentText, documentName);
    return true;
}

bool OnPrintingCommand(Program& kiv, WindowHandle dialog) {
    // Ends PRINTERABORTPROC's message loop and makes it answer false; RunDocument then leaves the
    // owner and dialog alone, so both are dealt with here.
    kiv.print.UserAbort = true;
    kiv.ui().EnableWindow(kiv.print.PrintingOwner, true);
    kiv.ui().DestroyWindow(dialog);
    kiv.print.PrintingDialog = kNoWindow;
    return true;
}

}  // namespace

bool PRINTDLGPROC(Program& kiv, const std::string& documentName, WindowHandle dialog, Msg message, WParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnPrintingInit(kiv, documentName, dialog);
    case WM_COMMAND: return OnPrintingCommand(kiv, dialog);
    default: return false;
    }
}

WindowHandle OpenPrintingDialog(Program& kiv, WindowHandle owner, const std::string& documentName) {
    kiv.print.PrintingOwner = owner;
    // The name is captured by value because the callback outlives this call; kiv is held by
    // reference and must outlive the dialog.
    kiv.print.PrintingDialog = kiv.ui().CreateDialog(
        "DLG_PRINTERBOX", owner, [&kiv, documentName](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
            return PRINTDLGPROC(kiv, documentName, dialog, message, wParam, lParam);
        });
    return kiv.print.PrintingDialog;
}

void ClosePrintingDialog(Program& kiv) {
    if (kiv.print.PrintingDialog == kNoWindow) return;
    kiv.ui().DestroyWindow(kiv.print.PrintingDialog);
    kiv.print.PrintingDialog = kNoWindow;
}

}  // namespace kiv
