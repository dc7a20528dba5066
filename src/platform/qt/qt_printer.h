// The printer context on QPrinter. A job is drawn into a PDF of its own and handed over
// only when the document ends: to the file a "pdf" device's port names, or to a print
// queue. So a job abandoned half-way (a cancel, or a context released before ENDDOC)
// leaves nothing behind, whatever the spooler could or could not take back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_device_context.h"
#include "platform/ui/printer.h"

namespace kiv::qt {

struct PrintTarget {
    enum class Kind { PdfFile, Queue } kind = Kind::Queue;
    std::string pdfPath;                 // PdfFile: the file the document becomes
    std::string queue;                   // Queue: the print queue's name
    std::vector<std::string> lpOptions;  // Queue: job options ("job-hold-until=indefinite")
};

std::unique_ptr<PrinterContext> MakePrinterContext(GdiTable& gdi, const PrintTarget& target);

}  // namespace kiv::qt
