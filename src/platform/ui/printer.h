// The printer: a device context for the pages of one print job, driven by the escapes
// SETABORTPROC, STARTDOC, NEWFRAME and ENDDOC, as Kiv's print job uses them.
//
// A job: create the context (Ui::CreatePrinterDC), hand it the abort procedure, start the
// document, draw each page and end it with NEWFRAME, end the document, release the
// context. Releasing it after STARTDOC without ENDDOC abandons the job: nothing of it is
// printed past the pages already sent.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/drawing.h"

namespace kiv {

// Escape results: greater than 0 is success; 0 or less is an error. An error whose bit
// SP_NOTREPORTED is set has not been shown to the user yet.
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;   // the abort procedure returned false
inline constexpr int SP_USERABORT = -3;  // cancelled from the print queue
inline constexpr int SP_OUTOFDISK = -4;
inline constexpr int SP_OUTOFMEMORY = -5;
inline constexpr int SP_NOTREPORTED = 0x4000;

// Called by the job between pages (inside NEWFRAME, after the page was sent) with code 0,
// or an SP_* code when the spooler is in trouble. It returns true to go on printing and
// false to abandon the job. Kiv's abort procedure pumps the waiting messages
// (Ui::PeekAndDispatchMessage) so that its "Cancel" dialog can be pressed meanwhile.
using AbortProc = std::function<bool(int code)>;

class PrinterContext : public DeviceContext {
public:
    // SETABORTPROC: > 0 when the procedure was taken.
    virtual int EscapeSetAbortProc(AbortProc abortProc) = 0;
    // STARTDOC: starts a document under the name the spooler shows (Windows-1252).
    virtual int EscapeStartDoc(const std::string& documentName) = 0;
    // NEWFRAME: ends the page drawn so far and starts the next one. SP_APPABORT when the
    // abort procedure asked to stop (the job is then abandoned).
    virtual int EscapeNewFrame() = 0;
    // ENDDOC: ends the document; the job is complete.
    virtual int EscapeEndDoc() = 0;
};

}  // namespace kiv
