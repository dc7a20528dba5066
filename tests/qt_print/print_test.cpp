// Printing on the desktop backend: a job through the printer context to the pdf device,
// read back with pdftotext, and jobs through a real print queue (the one
// scripts/start-test-printer sets up; without it those tests skip).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_dir.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/qt/qt_backend.h"
#include "resources/resources.h"

namespace kiv::testing {
namespace {

using ::testing::ElementsAreArray;

// What the command writes to its standard output, and whether it succeeded.
std::string Shell(const std::string& command, bool* ok = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    if (ok) *ok = status == 0;
    return output;
}

// The text of each page of a PDF, line by line, blank lines left out.
std::vector<std::vector<std::string>> PagesOf(const std::string& pdf) {
    std::string text = Shell("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (char c = line.empty() ? 0 : line.front(); c == '\f'; c = line.empty() ? 0 : line.front()) {
            pages.emplace_back();
            line.erase(0, 1);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos) pages.back().push_back(line.substr(start));
    }
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

std::string RowText(int page, int row) { return "Page " + std::to_string(page) + " row " + std::to_string(row); }

class QtPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        setup_.clock = &clock_;
        setup_.resources.findDialog = FindDialogTemplate;
        setup_.resources.findMenu = FindMenuTemplate;
        setup_.resources.findIcon = FindIcon;
        ui_ = MakeQtUi(setup_);
        ASSERT_NE(ui_, nullptr);
    }

    // Prints pages of numbered rows as Kiv's print job does: the rows of the page from the
    // default font's line height and the printable height, NEWFRAME after each page. Returns
    // the rows of each page printed, or the failing escape's result.
    int PrintJob(PrinterContext& printer, int pages, std::vector<std::vector<std::string>>& printed,
                 const std::string& name = "All Kiv Events") {
        TextMetrics metrics = printer.GetTextMetrics();
        int lineHeight = metrics.height + metrics.externalLeading;
        int rows = printer.GetDeviceCaps(DeviceCap::VertRes) / lineHeight;
        EXPECT_GT(rows, 40) << "an A4 page of 10-point text";
        EXPECT_GT(printer.EscapeSetAbortProc([&](int) { return abortAfter_ < 0 || --abortAfter_ > 0; }), 0);
        EXPECT_GT(printer.EscapeStartDoc(name), 0);
        for (int page = 1; page <= pages; ++page) {
            std::vector<std::string> lines;
            for (int row = 0; row < rows; ++row) {
                lines.push_back(RowText(page, row));
                printer.TextOut(0, row * lineHeight, lines.back());
            }
            printed.push_back(lines);
            int result = printer.EscapeNewFrame();
            if (result <= 0) return result;
        }
        return printer.EscapeEndDoc();
    }

    FakeClock clock_{LocalTime{1993, 9, 14, 8, 0, 0, 2}};
    UiSetup setup_;
    std::unique_ptr<Ui> ui_;
    int abortAfter_ = -1;  // the abort procedure asks to stop after this many pages
};

TEST_F(QtPrinting, APdfDeviceGetsEveryPageWithItsRowsInOrder) {
    TempDir folder;
    std::string pdf = folder.File("events.pdf");
    auto printer = ui_->CreatePrinterDC("pdf", "PDF", pdf);
    ASSERT_NE(printer, nullptr);
    std::vector<std::vector<std::string>> printed;
    EXPECT_GT(PrintJob(*printer, 3, printed), 0);
    printer.reset();
    std::vector<std::vector<std::string>> pages = PagesOf(pdf);
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        EXPECT_THAT(pages[page], ElementsAreArray(printed[page]));
    }
    EXPECT_THAT(Shell("pdfinfo '" + pdf + "'"), ::testing::HasSubstr("All Kiv Events"));
}

TEST_F(QtPrinting, AnAbandonedJobLeavesNoFile) {
    TempDir folder;
    struct Case {
        const char* what;
        int abortAfter;
        bool release;  // released after STARTDOC without ENDDOC
    };
    const Case cases[] = {{"the abort procedure stops the job", 2, false}, {"released before the end", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pdf = folder.File("cancelled.pdf");
        auto printer = ui_->CreatePrinterDC("pdf", "PDF", pdf);
        ASSERT_NE(printer, nullptr);
        abortAfter_ = c.abortAfter;
        if (c.release) {
            printer->EscapeStartDoc("Old Kiv Events");
            printer->TextOut(0, 0, "row");
            printer->EscapeNewFrame();
        } else {
            std::vector<std::vector<std::string>> printed;
            EXPECT_EQ(PrintJob(*printer, 5, printed), SP_APPABORT);
            EXPECT_EQ(printer->EscapeEndDoc(), SP_ERROR);
        }
        printer.reset();
        EXPECT_FALSE(std::filesystem::exists(pdf));
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no spool file left behind";
    }
}

TEST_F(QtPrinting, ADeviceThatDoesNotExistGivesNoPrinter) {
    EXPECT_EQ(ui_->CreatePrinterDC("pdf", "PDF", "/nonexistent-folder/x.pdf"), nullptr);
    EXPECT_EQ(ui_->CreatePrinterDC("cups", "no-such-queue-of-kiv", "no-such-queue-of-kiv"), nullptr);
}

// ---- A real print queue ----------------------------------------------------------------------

std::string Environment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

class QtPrintQueue : public QtPrinting {
protected:
    void SetUp() override {
        queue_ = Environment("KIV_TEST_PRINTER", "kiv-test");
        jobs_ = Environment("KIV_TEST_PRINTER_DIR", "/var/tmp/kiv-test-printer");
        bool ok = false;
        Shell("lpstat -p '" + queue_ + "' 2>/dev/null", &ok);
        if (!ok || !std::filesystem::is_directory(jobs_))
            GTEST_SKIP() << "no print queue " << queue_ << " (scripts/start-test-printer sets it up)";
        QtPrinting::SetUp();
    }

    // The ids of the queue's jobs: those waiting, or all it remembers.
    std::vector<std::string> Jobs(const char* which) {
        std::vector<std::string> ids;
        std::istringstream lines(Shell("lpstat -W " + std::string(which) + " -o '" + queue_ + "' 2>/dev/null"));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) ids.push_back(line.substr(0, line.find(' ')));
        return ids;
    }
    std::vector<std::string> Pending() { return Jobs("not-completed"); }

    // The one job that is new since before.
    static std::string NewJob(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        std::string found;
        for (const std::string& id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) found = id;
        return found;
    }

    std::filesystem::path JobFile(const std::string& id) const {
        return jobs_ / ("job-" + id.substr(id.rfind('-') + 1) + ".pdf");
    }

    // Waits for a file to appear.
    static bool Arrives(const std::filesystem::path& file, std::chrono::seconds within) {
        auto until = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists(file)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string queue_;
    std::filesystem::path jobs_;
};

TEST_F(QtPrintQueue, TheDesktopProfileNamesTheDefaultQueueAndAJobArrivesWhole) {
    unsetenv("KIV_DESKTOP");
    std::string device = ui_->OpenDesktopProfile()->GetString("windows", "device", ",,,", 80);
    if (Shell("lpstat -d 2>/dev/null").find(queue_) != std::string::npos) {
        EXPECT_EQ(device, queue_ + ",cups," + queue_);
    }

    auto printer = ui_->CreatePrinterDC("cups", queue_, queue_);
    ASSERT_NE(printer, nullptr);
    std::vector<std::string> before = Jobs("all");
    std::vector<std::vector<std::string>> printed;
    EXPECT_GT(PrintJob(*printer, 2, printed, "Today's, Pending && Tickler Events"), 0);
    printer.reset();
    std::string id = NewJob(before, Jobs("all"));
    ASSERT_FALSE(id.empty()) << "the queue took the job";
    std::filesystem::path pdf = JobFile(id);
    ASSERT_TRUE(Arrives(pdf, std::chrono::seconds(20))) << pdf;
    std::filesystem::path title = pdf;
    title.replace_extension(".title");
    EXPECT_EQ(Shell("cat '" + title.string() + "'"), "Today's, Pending && Tickler Events\n") << "the spooler's name";
    std::vector<std::vector<std::string>> pages = PagesOf(pdf.string());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_THAT(pages[0], ElementsAreArray(printed[0]));
    EXPECT_THAT(pages[1], ElementsAreArray(printed[1]));
}

TEST_F(QtPrintQueue, AHeldJobThatIsCancelledNeverPrints) {
    ASSERT_TRUE(SetQtPrintJobOptions(*ui_, {"job-hold-until=indefinite"}));
    auto printer = ui_->CreatePrinterDC("cups", queue_, queue_);
    ASSERT_NE(printer, nullptr);
    std::vector<std::string> before = Pending();
    std::vector<std::vector<std::string>> printed;
    EXPECT_GT(PrintJob(*printer, 1, printed, "Old Kiv Events"), 0);
    printer.reset();
    std::string held = NewJob(before, Pending());
    ASSERT_FALSE(held.empty()) << "the job waits in the queue";
    bool cancelled = false;
    Shell("cancel " + held, &cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_THAT(Pending(), ::testing::Not(::testing::Contains(held)));
    EXPECT_THAT(Shell("lpstat -W completed -o '" + queue_ + "'"), ::testing::HasSubstr(held));
    EXPECT_FALSE(Arrives(JobFile(held), std::chrono::seconds(1)));
}

}  // namespace
}  // namespace kiv::testing
