// The script backend's "pdf" device: the capture printer, whose pages also become a PDF
// file (the device's port names it) when the document ends. Each row is a line of
// Courier text, so the file reads back line by line; an abandoned job, or one without a
// page, writes no file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/automation/capture_printer.h"

namespace kiv::script {

// A page as the capture printer sends it: (row, text) in row order, Windows-1252.
using PrintedPage = std::vector<std::pair<int, std::string>>;

// The pages as a PDF of A4 pages holding `rows` rows each, titled `title`. Written to a
// temporary file beside the path and renamed over it; false when that failed.
bool WriteTextPdf(const std::string& path, const std::string& title, const std::vector<PrintedPage>& pages, int rows);

// Reports to the transcript as the capture printer does and keeps the pages for the file.
class PdfFileHost : public PrinterHost {
public:
    PdfFileHost(PrinterHost& transcript, std::string path) : transcript_(transcript), path_(std::move(path)) {}
    void PrintStarted(const std::string& documentName) override;
    void PrintPage(int page, const std::vector<std::pair<int, std::string>>& rows) override;
    void PrintEnded(int pages) override;
    void PrintAbandoned(int pages) override { transcript_.PrintAbandoned(pages); }
    std::optional<int> PrinterFailure(const std::string& escape) override;
    int PrinterRows() override { return transcript_.PrinterRows(); }
    // False when the file could not be written at the end of the document.
    bool Written() const { return written_; }

private:
    PrinterHost& transcript_;
    std::string path_;
    std::string title_;
    std::vector<PrintedPage> pages_;
    bool written_ = true;
};

struct PdfHostHolder {
    PdfHostHolder(PrinterHost& transcript, std::string path) : pdfHost(transcript, std::move(path)) {}
    PdfFileHost pdfHost;
};

class PdfCapturePrinter : private PdfHostHolder, public CapturePrinter {
public:
    PdfCapturePrinter(GdiObjects& objects, PrinterHost& transcript, std::string path)
        : PdfHostHolder(transcript, std::move(path)), CapturePrinter(objects, pdfHost) {}
    // ENDDOC fails when the file could not be written.
    int EscapeEndDoc() override;
};

}  // namespace kiv::script
