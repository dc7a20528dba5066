/*
 * Collects recorded text drawing into numbered pages of rows and passes them, with the job's start
 * and end, to a host that writes them as transcript lines. A job runs from start through new
 * frames to end; a new frame or end outside that span returns SP_ERROR. Each escape asks the host
 * for a set failure before changing the job, so a failed call leaves its state and the recorded
 * drawing as they were.
 */
#include "platform/automation/capture_printer.h"

#include <algorithm>

#include "platform/automation/transcript.h"
#include "platform/ui/ansi_text.h"

namespace kiv::script {
namespace {

std::string Pages(int pages) { return std::to_string(pages) + (pages == 1 ? " page" : " pages"); }

}  // namespace

CapturePrinter::CapturePrinter(GdiObjects& objects, PrinterHost& host)
    : RecordingDcOf<PrinterContext>(objects, StockHandle(kiv::StockFont::SystemFixed), nullptr), host_(host) {
    SetExtent(80 * 8, host.PrinterRows() * 12);
}

CapturePrinter::~CapturePrinter() {
    // Closes a started job that never ended, as after a failed enddoc; the host must therefore
    // outlive the printer.
    if (started_ && !ended_) host_.PrintAbandoned(pages_);
}

int CapturePrinter::EscapeSetAbortProc(AbortProc abortProc) {
    if (auto failure = host_.PrinterFailure("setabortproc")) return *failure;
    abortProc_ = std::move(abortProc);
    return 1;
}

int CapturePrinter::EscapeStartDoc(const std::string& documentName) {
    if (auto failure = host_.PrinterFailure("startdoc")) return *failure;
    started_ = true;
    host_.PrintStarted(documentName);
    return 1;
}

void CapturePrinter::SendPage() {
    int lineHeight = MetricsOf(objects_.Font(StockHandle(kiv::StockFont::SystemFixed))).height;
    std::vector<std::pair<int, std::string>> rows;
    for (const DrawOp& op : ops_) {
        if (op.kind != DrawOp::Kind::Text) continue;
        std::string text = op.text;
        // The column survives as leading spaces, one for each full 8 units: left 24 gives three.
        if (op.rect.left > 0) text = std::string(static_cast<std::size_t>(op.rect.left / 8), ' ') + text;
        rows.emplace_back(op.rect.top / lineHeight, text);
    }
    // Texts on the same row stay separate entries, and the stable sort keeps them in drawing
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ops_.clear();
    host_.PrintPage(++pages_, rows);
}

int CapturePrinter::EscapeNewFrame() {
    if (!started_ || ended_) return SP_ERROR;
    if (auto failure = host_.PrinterFailure("newframe")) return *failure;
    SendPage();
    // Asked only after the page is sent, so a refusal at the second page reports two pages.
    // Setting ended_ then keeps the destructor from reporting the job again.
    if (abortProc_ && !abortProc_(0)) {
        // The job is abandoned: the pages sent so far stay printed, nothing more follows.
        ended_ = true;
        host_.PrintAbandoned(pages_);
        return SP_APPABORT;
    }
    return 1;
}

int CapturePrinter::EscapeEndDoc() {
    if (!started_ || ended_) return SP_ERROR;
    if (auto failure = host_.PrinterFailure("enddoc")) return *failure;
    // Drawing left since the last new frame becomes a final page; with nothing recorded, no page
    // is added.
    if (!ops_.empty()) SendPage();
    ended_ = true;
    host_.PrintEnded(pages_);
    return 1;
}

// ---- The capture printer's report ---------------------------------------------------------

bool TranscriptPrinter::ApplySetting(const Step& step) {
    switch (step.kind) {
    case StepKind::PrinterRows: rows_ = static_cast<int>(step.number); return true;
    case StepKind::PrinterFail: failures_[step.word] = static_cast<int>(step.number); return true;
    default: return false;
    }
}

void TranscriptPrinter::PrintStarted(const std::string& documentName) {
    printing_ = QuoteText(AnsiToUtf8(documentName));
    line_("print start " + printing_);
}

void TranscriptPrinter::PrintPage(int page, const std::vector<std::pair<int, std::string>>& rows) {
    line_("  page " + std::to_string(page));
    for (const auto& [row, text] : rows) line_("    row " + std::to_string(row) + " " + QuoteText(AnsiToUtf8(text)));
}

void TranscriptPrinter::PrintEnded(int pages) { line_("print end " + printing_ + " " + Pages(pages)); }

void TranscriptPrinter::PrintAbandoned(int pages) { line_("print abandoned " + printing_ + " after " + Pages(pages)); }

std::optional<int> TranscriptPrinter::PrinterFailure(const std::string& escape) {
    auto found = failures_.find(escape);
    if (found == failures_.end()) return std::nullopt;
    int code = found->second;
    // A set result serves one call, so the same escape goes through next time unless it is set
    // again.
    failures_.erase(found);
    return code;
}

}  // namespace kiv::script
