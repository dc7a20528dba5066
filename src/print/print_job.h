// The print job: the lines in PrintLines sent to the printer page by page under a
// four-row header, with the "Printing" dialog offering Cancel meanwhile; and the printer
// the desktop profile names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/messages.h"
#include "platform/ui/printer.h"
#include "print/print_lines.h"
#include "store/calendar.h"

namespace kiv {

struct Program;

// The three parts of the desktop profile's [windows] device entry "NAME,driver,port": the
// name up to the first comma (it may hold blanks), then the driver and the port as the
// next two pieces separated by commas or blanks. False when a part is missing.
struct PrinterDevice {
    std::string device;
    std::string driver;
    std::string port;
};
bool SplitDeviceEntry(const std::string& entry, PrinterDevice& out);

// The printer of the [windows] device entry; nullptr when the entry is incomplete or the
// printer cannot be had.
std::unique_ptr<PrinterContext> CreatePrinterDC(Program& kiv);

// The document's name as the printer gets it, the title of its job and of its PDF: the
// name with "&&" as the one "&" it shows in the printing dialog.
std::string DocumentTitle(const std::string& documentName);

// The file a report is saved to when there is no printer at all: the document's name
// ("&&" as "&") and the date, "All Kiv Events 1993-09-14.pdf"; the copy-th file of that
// name (from 2 on) is "All Kiv Events 1993-09-14 (2).pdf".
std::string SavedReportFileName(const std::string& documentName, const Date& today, int copy = 1);

// The message for an escape's result, or nullptr when none is shown: a result above 0,
// and an error the printer has reported itself (bit SP_NOTREPORTED clear), say nothing.
const char* PrintErrorText(int result);
void ShowPrintError(Program& kiv, WindowHandle owner, int result);

// The abort procedure: handles the messages waiting (so the dialog's Cancel can be
// pressed) and answers whether to go on printing.
bool PRINTERABORTPROC(Program& kiv, int code);

// Prints PrintLines (PrintLineCount lines) as the kind's report and releases them. With
// no printer at all the report becomes a PDF file in the user's documents folder.
void PrintJob(Program& kiv, std::uint32_t instance, WindowHandle owner, PrintKind kind);

}  // namespace kiv
