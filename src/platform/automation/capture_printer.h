// The capture printer ("Capture,capture,LPT1:") of scripted runs on every backend: a
// recording printer context whose pages go to the transcript as rows of text, and the
// `printer` steps' settings that make its escapes fail.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/recorded_drawing.h"
#include "platform/automation/script_parser.h"
#include "platform/automation/step_rules.h"

namespace kiv::script {

// What the printer escapes report to the Ui that made the capture printer.
class PrinterHost {
public:
    virtual ~PrinterHost() = default;
    virtual void PrintStarted(const std::string& documentName) = 0;
    // Rows of a page: row number, text; in the order drawn.
    virtual void PrintPage(int page, const std::vector<std::pair<int, std::string>>& rows) = 0;
    virtual void PrintEnded(int pages) = 0;
    virtual void PrintAbandoned(int pages) = 0;
    // A result that `printer fail` set for the escape, if any.
    virtual std::optional<int> PrinterFailure(const std::string& escape) = 0;
    virtual int PrinterRows() = 0;
};

// The capture printer ("Capture,capture,LPT1:"): a page of PrinterRows() rows of the
// 8 x 12 fixed-pitch font, 80 columns wide; each row's text goes to the transcript.
class CapturePrinter : public RecordingDcOf<PrinterContext> {
public:
    CapturePrinter(GdiObjects& objects, PrinterHost& host);
    ~CapturePrinter() override;

    int EscapeSetAbortProc(AbortProc abortProc) override;
    int EscapeStartDoc(const std::string& documentName) override;
    int EscapeNewFrame() override;
    int EscapeEndDoc() override;

private:
    void SendPage();
    PrinterHost& host_;
    AbortProc abortProc_;
    bool started_ = false;
    bool ended_ = false;
    int pages_ = 0;
};

// The capture printer's report in the transcript, with the `printer` steps' settings.
class TranscriptPrinter : public PrinterHost {
public:
    explicit TranscriptPrinter(LineSink line) : line_(std::move(line)) {}
    // Takes a `printer rows` or `printer fail` step; false for any other.
    bool ApplySetting(const Step& step);

    void PrintStarted(const std::string& documentName) override;
    void PrintPage(int page, const std::vector<std::pair<int, std::string>>& rows) override;
    void PrintEnded(int pages) override;
    void PrintAbandoned(int pages) override;
    std::optional<int> PrinterFailure(const std::string& escape) override;
    int PrinterRows() override { return rows_; }

private:
    LineSink line_;
    std::string printing_;  // the document's name, quoted
    int rows_ = 66;
    std::map<std::string, int> failures_;
};

}  // namespace kiv::script
