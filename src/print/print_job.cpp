#include "print/print_job.h"

#include <algorithm>
#include <cstdio>

#include "app/program.h"
#include "platform/profile.h"
#include "platform/ui/ui.h"
#include "platform/user_folders.h"
#include "print/print_dialog.h"
#include "resources/caption.h"
#include "store/event_list.h"

namespace kiv {

namespace {

// Two of the printing boxes have the program's file name for a caption.
constexpr const char* kFileNameCaption = "kiv";
// The device entry is read into a buffer of 80 characters.
constexpr std::size_t kDeviceEntryBuffer = 81;
// How many numbered copies of a saved report's name are tried before giving up.
constexpr int kMaxSavedCopies = 999;

// The header takes 4 rows; a page needs one more for a line of the report.
constexpr int kFewestRows = kPrintHeaderRows + 1;

// The desktop profile's printer; false when its entry is incomplete.
bool ReadPrinterDevice(Program& kiv, PrinterDevice& device) {
    std::string entry = kiv.desktopProfile().GetString("windows", "device", ",,,", kDeviceEntryBuffer);
    return SplitDeviceEntry(entry, device);
}

// Where a report goes when there is no printer: a new file that nothing else holds.
struct SavedReport {
    std::string path;     // "" when the report goes to the printer
    std::string refused;  // the documents folder, when no file could be made in it
};

// Reserves a new file in the documents folder for the report: the file is made empty now,
// so that no other file is ever replaced, and the printer writes the report over it.
void ReserveSavedReport(Program& kiv, const std::string& documentName, SavedReport& saved) {
    std::string folder = UserDocumentsFolder();
    if (folder.empty()) {
        saved.refused = "your documents folder";
        return;
    }
    const Date today = ReadToday(kiv);
    for (int copy = 1; copy <= kMaxSavedCopies; ++copy) {
        std::string path = folder + "/" + SavedReportFileName(documentName, today, copy);
        if (CreateNewFile(path)) {
            saved.path = path;
            return;
        }
    }
    saved.refused = folder;
}

// The path as the user reads it: the home folder as "~".
std::string ShownPath(const std::string& path) {
    std::string home = UserHomeFolder();
    if (!home.empty() && home != "/" && path.rfind(home + "/", 0) == 0) return "~" + path.substr(home.size());
    return path;
}

void TellSavedReport(Program& kiv, WindowHandle owner, const std::string& path) {
    kiv.ui().MessageBox(owner, "No Printer Was Found\r\nThe Report Was Saved As\r\n" + ShownPath(path), kKivCaption,
                        MbIcon::Information, MbButtons::Ok);
}

// Without a printer, and without a file in the documents folder to save the report in: the
// user would otherwise see nothing at all.
void TellReportNotSaved(Program& kiv, WindowHandle owner, const std::string& folder) {
    kiv.ui().MessageBox(owner, "No Printer Was Found\r\nThe Report Could NOT Be Saved In\r\n" + ShownPath(folder),
                        kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
}

int LineHeightOf(PrinterContext& printer) {
    const TextMetrics metrics = printer.GetTextMetrics();
    return metrics.height + metrics.externalLeading;
}

// The rows of the printer's page in its default font; 0 when the font has no height.
int RowsOfPage(PrinterContext& printer) {
    const int lineHeight = LineHeightOf(printer);
    if (lineHeight <= 0) return 0;
    return printer.GetDeviceCaps(DeviceCap::VertRes) / lineHeight;
}

// One page: the header, then the next lines of the report, each released once drawn.
void DrawPage(Program& kiv, PrinterContext& printer, int rows, const std::string (&header)[kPrintHeaderRows],
              std::uint32_t& linesLeft) {
    const int lineHeight = LineHeightOf(printer);
    for (int row = 0; row < kPrintHeaderRows; ++row) printer.TextOut(0, row * lineHeight, header[row]);
    std::string line;
    for (int row = kPrintHeaderRows; row < rows && linesLeft > 0; ++row) {
        if (!TakeFirstPrintLine(kiv, line)) {
            linesLeft = 0;
            break;
        }
        printer.TextOut(0, row * lineHeight, line);
        --linesLeft;
    }
}

// The pages of the report; the last escape's result.
int PrintPages(Program& kiv, PrinterContext& printer, PrintKind kind, int rows) {
    const PrintKindInfo info = PrintKindOf(kind);
    const std::string header[kPrintHeaderRows] = {
        CentredTitleLine(info.pageTitle),
        kBlankPrintLine,
        info.columnHeading ? PrintColumnHeading(kiv.settings.DateOrder, kiv.settings.DateSeparator, true)
                           : std::string(kBlankPrintLine),
        kBlankPrintLine,
    };
    // The paper is white already: the text needs no background of its own.
    printer.SetBkMode(BackgroundMode::Transparent);
    std::uint32_t linesLeft = kiv.store.PrintLineCount;
    const std::int64_t pages = PrintPageCount(linesLeft, rows);
    int result = 1;
    for (std::int64_t page = 1; page <= pages; ++page) {
        DrawPage(kiv, printer, rows, header, linesLeft);
        result = printer.EscapeNewFrame();
        // A cancelled job is abandoned, whatever the printer answered.
        if (result < 0 || kiv.print.UserAbort) {
            kiv.print.PrintFailed = true;
            break;
        }
    }
    return result;
}

// The dialog and the abort procedure; false (the user told) when either failed.
bool StartPrintingDialog(Program& kiv, PrinterContext& printer, WindowHandle owner, const std::string& documentName) {
    Ui& ui = kiv.ui();
    ui.EnableWindow(owner, false);
    if (OpenPrintingDialog(kiv, owner, documentName) == kNoWindow) {
        ui.MessageBox(owner, "Unable To Create Functions For Printer/r/nMaybe You're Out Of Memory", kFileNameCaption,
                      MbIcon::Stop, MbButtons::Ok);
        ui.EnableWindow(owner, true);
        return false;
    }
    int result = printer.EscapeSetAbortProc([&kiv](int code) { return PRINTERABORTPROC(kiv, code); });
    if (result <= 0) {
        ShowPrintError(kiv, owner, result);
        ClosePrintingDialog(kiv);
        ui.EnableWindow(owner, true);
        return false;
    }
    return true;
}

// Starts, prints and ends the document; the last escape's result. The printer is released
// before the user is told how it went.
int RunDocument(Program& kiv, std::unique_ptr<PrinterContext> printer, WindowHandle owner, PrintKind kind, int rows) {
    int result = printer->EscapeStartDoc(DocumentTitle(PrintKindOf(kind).documentName));
    if (result <= 0) {
        kiv.print.PrintFailed = true;
    } else {
        result = PrintPages(kiv, *printer, kind, rows);
    }
    if (!kiv.print.PrintFailed) {
        result = printer->EscapeEndDoc();
        // A document the printer could not take is not printed: the user hears of it.
        if (result <= 0) kiv.print.PrintFailed = true;
    }
    if (!kiv.print.UserAbort) {
        kiv.ui().EnableWindow(owner, true);
        ClosePrintingDialog(kiv);
    }
    printer.reset();
    return result;
}

void ReportJobEnd(Program& kiv, WindowHandle owner, int result, const SavedReport& saved, bool anyPage) {
    if (kiv.print.UserAbort) {
        kiv.ui().MessageBox(owner, "You Cancelled The Printing", kFileNameCaption, MbIcon::Exclamation, MbButtons::Ok);
    } else if (kiv.print.PrintFailed) {
        ShowPrintError(kiv, owner, result);
    } else if (!saved.path.empty() && anyPage) {
        TellSavedReport(kiv, owner, saved.path);
    }
}

// The printer the profile names, else (when it names none) a new PDF file in the user's
// documents folder.
std::unique_ptr<PrinterContext> OpenPrinter(Program& kiv, const std::string& documentName, SavedReport& saved) {
    PrinterDevice device;
    if (ReadPrinterDevice(kiv, device)) return CreatePrinterDC(kiv);
    ReserveSavedReport(kiv, documentName, saved);
    if (saved.path.empty()) return nullptr;
    std::unique_ptr<PrinterContext> printer = kiv.ui().CreatePrinterDC("pdf", "PDF", saved.path);
    if (!printer) {
        RemoveUserFile(saved.path);
        saved.path.clear();
    }
    return printer;
}

// A report that was not saved whole leaves no file behind.
void DropUnfinishedReport(Program& kiv, SavedReport& saved, bool anyPage) {
    if (saved.path.empty() || (!kiv.print.PrintFailed && !kiv.print.UserAbort && anyPage)) return;
    RemoveUserFile(saved.path);
    saved.path.clear();
}

// Whatever happened: no lines and no dialog are left, and the owner is drawn again.
void FinishJob(Program& kiv, WindowHandle owner) {
    FreePrintLines(kiv);
    kiv.print.PrintingDialog = kNoWindow;
    kiv.ui().InvalidateRect(owner, nullptr, true);
}

}  // namespace

bool SplitDeviceEntry(const std::string& entry, PrinterDevice& out) {
    std::size_t comma = entry.find(',');
    if (comma == std::string::npos) return false;
    PrinterDevice parts;
    parts.device = entry.substr(0, comma);
    std::string* next[] = {&parts.driver, &parts.port};
    std::size_t at = comma + 1;
    for (std::string* piece : next) {
        at = entry.find_first_not_of(", ", at);
        if (at == std::string::npos) return false;
        std::size_t end = entry.find_first_of(", ", at);
        *piece = entry.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? entry.size() : end;
    }
    if (parts.device.empty()) return false;
    out = parts;
    return true;
}

std::unique_ptr<PrinterContext> CreatePrinterDC(Program& kiv) {
    PrinterDevice device;
    if (!ReadPrinterDevice(kiv, device)) return nullptr;
    return kiv.ui().CreatePrinterDC(device.driver, device.device, device.port);
}

std::string DocumentTitle(const std::string& documentName) {
    std::string title;
    for (std::size_t i = 0; i < documentName.size(); ++i) {
        title += documentName[i];
        if (documentName[i] == '&' && i + 1 < documentName.size() && documentName[i + 1] == '&') ++i;
    }
    return title;
}

std::string SavedReportFileName(const std::string& documentName, const Date& today, int copy) {
    std::string name = DocumentTitle(documentName);
    std::replace(name.begin(), name.end(), '/', '-');
    char date[32];
    std::snprintf(date, sizeof date, " %04d-%02d-%02d", today.year, today.month, today.day);
    name += date;
    if (copy > 1) name += " (" + std::to_string(copy) + ")";
    return name + ".pdf";
}

const char* PrintErrorText(int result) {
    if (result > 0 || (result & SP_NOTREPORTED) == 0) return nullptr;
    switch (result) {
    case SP_ERROR: return "General Printer Error";
    case SP_APPABORT: return "Printer Canceled From Program";
    case SP_USERABORT: return "Printer Canceled From Print Manager";
    case SP_OUTOFDISK: return "Printer Out Of Disk Space";
    case SP_OUTOFMEMORY: return "Printer Out Of Memory Space";
    // Any other error the printer has not reported is still an error the user must hear of.
    default: return "General Printer Error";
    }
}

void ShowPrintError(Program& kiv, WindowHandle owner, int result) {
    const char* text = PrintErrorText(result);
    if (!text) return;
    kiv.ui().MessageBox(owner, text, kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
}

bool PRINTERABORTPROC(Program& kiv, int) {
    while (!kiv.print.UserAbort && kiv.ui().PeekAndDispatchMessage()) {
    }
    return !kiv.print.UserAbort;
}

void PrintJob(Program& kiv, std::uint32_t, WindowHandle owner, PrintKind kind) {
    kiv.print.UserAbort = false;
    kiv.print.PrintFailed = false;
    const std::string documentName = PrintKindOf(kind).documentName;
    SavedReport saved;
    std::unique_ptr<PrinterContext> printer = OpenPrinter(kiv, documentName, saved);
    if (!printer) {
        if (!saved.refused.empty()) TellReportNotSaved(kiv, owner, saved.refused);
        FinishJob(kiv, owner);
        return;
    }
    const int rows = RowsOfPage(*printer);
    const bool anyPage = PrintPageCount(kiv.store.PrintLineCount, rows) > 0;
    if (rows < kFewestRows) {
        printer.reset();
        kiv.print.PrintFailed = true;
        DropUnfinishedReport(kiv, saved, anyPage);
        kiv.ui().MessageBox(owner, "The Printer's Page Is Too Small To Print On", kKivCaption, MbIcon::Exclamation,
                            MbButtons::Ok);
        FinishJob(kiv, owner);
        return;
    }
    if (!StartPrintingDialog(kiv, *printer, owner, documentName)) {
        printer.reset();
        kiv.print.PrintFailed = true;
        DropUnfinishedReport(kiv, saved, anyPage);
        FinishJob(kiv, owner);
        return;
    }
    int result = RunDocument(kiv, std::move(printer), owner, kind, rows);
    DropUnfinishedReport(kiv, saved, anyPage);
    ReportJobEnd(kiv, owner, result, saved, anyPage);
    FinishJob(kiv, owner);
}

}  // namespace kiv
