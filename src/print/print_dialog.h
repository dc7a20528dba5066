// The modeless "Printing" dialog DLG_PRINTERBOX shown while a print job runs: the
// document's name and "Cancel", which stops the job.
#pragma once

#include <string>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Controls of DLG_PRINTERBOX.
inline constexpr int kPrintingDocumentText = 3;
inline constexpr int kPrintingCancel = 2;

// Opens the dialog over the owner with the document's name (in which "&&" shows as one
// "&"); kNoWindow when it could not be made. PrintingDialog holds it while it is open.
WindowHandle OpenPrintingDialog(Program& kiv, WindowHandle owner, const std::string& documentName);

// Closes the dialog if it is still open (a Cancel closes it itself).
void ClosePrintingDialog(Program& kiv);

// The dialog procedure. Opening: the Close item of the system menu is greyed, the caption
// and the document's name set. Any command (the Cancel button): UserAbort is set, the
// owner enabled again and the dialog destroyed.
bool PRINTDLGPROC(Program& kiv, const std::string& documentName, WindowHandle dialog, Msg message, WParam wParam,
                  LParam lParam);

}  // namespace kiv
