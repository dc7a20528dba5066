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

#include "../support/event_records.h"
#include "../support/printed_pages.h"
#include "../support/temp_dir.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/qt/qt_backend.h"
#include "resources/resources.h"
#include "ticklers/tickler_file.h"

namespace kiv::testing {
namespace {

using ::testing::ElementsAreArray;

// The page number is part of the text, so a row that lands on another page or out of order no
// longer matches: page 2 starts with "Page 2 row 0".
std::string RowText(int page, int row) { return "Page " + std::to_string(page) + " row " + std::to_string(row); }

// SetUp builds the desktop Ui once per test, and the tests get their printers from it. PrintJob
// then plays the part of a report on any printer context, so the same job can go to a file or to a
// queue.
class QtPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        setup_.clock = &clock_;
        setup_.resources.findDialog = FindDialogTemplate;
        setup_.resources.findMenu = FindMenuTemplate;
        setup_.resources.findIcon = FindIcon;
        ui_ = MakeQtUi(setup_);
        // A fatal failure in SetUp keeps the test body from running, so the tests use ui_ without
        // checking it again.
        ASSERT_NE(ui_, nullptr);
    }

    // Prints pages of numbered rows as Kiv's print job does: the rows of the page from the
    // default font's line height and the printable height, NEWFRAME after each page. Returns
    // the rows of each page printed, or the failing escape's result.
    int PrintJob(PrinterContext& printer, int pages, std::vector<std::vector<std::string>>& printed,
                 const std::string& name = "All Kiv Events") {
        // The layout comes from the device itself. The division drops a last row that would fit
        // only in part: a height of 3000 with lines of 70 gives 42 rows. This function returns a
        // value, so its checks are EXPECTs; an ASSERT needs a void function.
        TextMetrics metrics = printer.GetTextMetrics();
        int lineHeight = metrics.height + metrics.externalLeading;
        int rows = printer.GetDeviceCaps(DeviceCap::VertRes) / lineHeight;
        EXPECT_GT(rows, 40) << "an A4 page of 10-point text";
        // The counter goes down once per call of the procedure. With -1 the first test is true and
        // nothing is counted. With 2 the first call leaves 1 and goes on, the second leaves 0 and
        // asks to stop.
        EXPECT_GT(printer.EscapeSetAbortProc([&](int) { return abortAfter_ < 0 || --abortAfter_ > 0; }), 0);
        EXPECT_GT(printer.EscapeStartDoc(name), 0);
        for (int page = 1; page <= pages; ++page) {
            std::vector<std::string> lines;
            for (int row = 0; row < rows; ++row) {
                lines.push_back(RowText(page, row));
                printer.TextOut(0, row * lineHeight, lines.back());
            }
            // The rows are recorded before the page is ended, so printed also holds the page whose
            // NEWFRAME failed.
            printed.push_back(lines);
            // Zero and negative results both count as failure. The job is then left without
            // ENDDOC, which lets a caller check what an ENDDOC after the failure returns.
            int result = printer.EscapeNewFrame();
            if (result <= 0) return result;
        }
        return printer.EscapeEndDoc();
    }

    // The fixture's setup_ keeps a plain pointer to this clock. Both are declared before ui_ and
    // so are destroyed after it; keep that order.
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
    // The context is released before the file is read, so the check sees what is left once nothing
    // holds the device.
    printer.reset();
    std::vector<std::vector<std::string>> pages = PagesOf(pdf);
    // The loop below indexes the printed rows by the page number, so a wrong count has to end the
    // test here.
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        EXPECT_THAT(pages[page], ElementsAreArray(printed[page]));
    }
    // The name given to STARTDOC, here PrintJob's default, has to turn up in the document's
    // properties.
    EXPECT_THAT(Shell("pdfinfo '" + pdf + "'"), ::testing::HasSubstr("All Kiv Events"));
}

// Both ways of dropping a job use the same folder and file name, so the first case must clean up
// completely for the second to pass its checks.
TEST_F(QtPrinting, AnAbandonedJobLeavesNoFile) {
    TempDir folder;
    struct Case {
        const char* what;
        int abortAfter;
        bool release;  // released after STARTDOC without ENDDOC
    };
    // In the first case the procedure refuses at its second call, well before the fifth page. The
    // second case leaves it at -1, so that only the release ends the job.
    const Case cases[] = {{"the abort procedure stops the job", 2, false}, {"released before the end", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pdf = folder.File("cancelled.pdf");
        auto printer = ui_->CreatePrinterDC("pdf", "PDF", pdf);
        ASSERT_NE(printer, nullptr);
        // The counter is used up by a job, so each case has to set it again.
        abortAfter_ = c.abortAfter;
        if (c.release) {
            // One page is finished before the release, so there is output to throw away and not
            // just an empty document.
            printer->EscapeStartDoc("Old Kiv Events");
            printer->TextOut(0, 0, "row");
            printer->EscapeNewFrame();
        } else {
            std::vector<std::vector<std::string>> printed;
            // The abort has to come back through NEWFRAME as its own result code. The ENDDOC after
            // it must then fail, since no document is open any more.
            EXPECT_EQ(PrintJob(*printer, 5, printed), SP_APPABORT);
            EXPECT_EQ(printer->EscapeEndDoc(), SP_ERROR);
        }
        // Both cases are checked only after the release, because in the second one the release
        // itself is what abandons the job.
        printer.reset();
        EXPECT_FALSE(std::filesystem::exists(pdf));
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no spool file left behind";
    }
}

// A bad file path and an unknown queue are both refused when the context is made, as a null
// pointer, so a caller learns of it before it starts a document.
TEST_F(QtPrinting, ADeviceThatDoesNotExistGivesNoPrinter) {
    EXPECT_EQ(ui_->CreatePrinterDC("pdf", "PDF", "/nonexistent-folder/x.pdf"), nullptr);
    EXPECT_EQ(ui_->CreatePrinterDC("cups", "no-such-queue-of-kiv", "no-such-queue-of-kiv"), nullptr);
}

// ---- A real print queue ----------------------------------------------------------------------

std::string Environment(const char* name, const char* fallback) {
    // A variable that is set but empty counts as unset. The fallback must not be null, since it is
    // turned into a string.
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Adds the queue to the fixture and finds a job again after printing: the tests list the job ids
// before and after, take the one that is new and look for its file in jobs_.
class QtPrintQueue : public QtPrinting {
protected:
    void SetUp() override {
        queue_ = Environment("KIV_TEST_PRINTER", "kiv-test");
        jobs_ = Environment("KIV_TEST_PRINTER_DIR", "/var/tmp/kiv-test-printer");
        bool ok = false;
        // The exit status tells whether the queue exists; the output is not needed. The folder is
        // checked too, because the tests read the printed files from it.
        Shell("lpstat -p '" + queue_ + "' 2>/dev/null", &ok);
        if (!ok || !std::filesystem::is_directory(jobs_))
            GTEST_SKIP() << "no print queue " << queue_ << " (scripts/start-test-printer sets it up)";
        // Reached only when the queue is there. A skip returns before this line, so ui_ stays
        // null, which does no harm as the body of a skipped test does not run.
        QtPrinting::SetUp();
    }

    // The ids of the queue's jobs: those waiting, or all it remembers.
    std::vector<std::string> Jobs(const char* which) {
        // The argument goes to lpstat as the -W choice. Each line begins with the job id, so
        // "kiv-test-12 user 1024" gives "kiv-test-12". Error output is dropped, so a failing
        // lpstat looks like an empty list.
        std::vector<std::string> ids;
        std::istringstream lines(Shell("lpstat -W " + std::string(which) + " -o '" + queue_ + "' 2>/dev/null"));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) ids.push_back(line.substr(0, line.find(' ')));
        return ids;
    }
    std::vector<std::string> Pending() { return Jobs("not-completed"); }

    // The one job that is new since before.
    static std::string NewJob(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        // Gives an empty string when nothing is new, and the last one when several are. The result
        // is the test's own job only if nobody else prints to this queue between the two lists.
        std::string found;
        for (const std::string& id : after)
            if (std::find(before.begin(), before.end(), id) == before.end()) found = id;
        return found;
    }

    // The number follows the last hyphen, as the queue name may hold hyphens itself: "kiv-test-12"
    // gives "job-12.pdf". Callers check that the id is not empty first.
    std::filesystem::path JobFile(const std::string& id) const {
        return jobs_ / ("job-" + id.substr(id.rfind('-') + 1) + ".pdf");
    }

    // Waits for a file to appear.
    static bool Arrives(const std::filesystem::path& file, std::chrono::seconds within) {
        // The steady clock keeps the limit right when the system time is changed. A file that
        // never comes costs the whole limit, so a check that nothing arrives should pass a short
        // one.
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
    // This variable names the desktop.ini in the program runs further down. A value left in the
    // environment must not decide what the profile says here.
    unsetenv("KIV_DESKTOP");
    std::string device = ui_->OpenDesktopProfile()->GetString("windows", "device", ",,,", 80);
    // The entry can be checked only where the test queue is also the system's default. It then
    // reads, for example, "kiv-test,cups,kiv-test".
    if (Shell("lpstat -d 2>/dev/null").find(queue_) != std::string::npos) {
        EXPECT_EQ(device, queue_ + ",cups," + queue_);
    }

    auto printer = ui_->CreatePrinterDC("cups", queue_, queue_);
    ASSERT_NE(printer, nullptr);
    // All jobs are listed, not just the waiting ones, because a quick queue may have finished the
    // job before the second list is taken.
    std::vector<std::string> before = Jobs("all");
    std::vector<std::vector<std::string>> printed;
    // The name has an apostrophe, a comma and a double "&" on purpose: the title file must hold it
    // unchanged, with both "&" characters.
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
    // Without the hold the queue could print the job before the cancel command reaches it.
    ASSERT_TRUE(SetQtPrintJobOptions(*ui_, {"job-hold-until=indefinite"}));
    auto printer = ui_->CreatePrinterDC("cups", queue_, queue_);
    ASSERT_NE(printer, nullptr);
    // A held job counts as not completed, so the list of waiting jobs is enough to find it.
    std::vector<std::string> before = Pending();
    std::vector<std::vector<std::string>> printed;
    EXPECT_GT(PrintJob(*printer, 1, printed, "Old Kiv Events"), 0);
    printer.reset();
    std::string held = NewJob(before, Pending());
    ASSERT_FALSE(held.empty()) << "the job waits in the queue";
    bool cancelled = false;
    Shell("cancel " + held, &cancelled);
    EXPECT_TRUE(cancelled);
    // The job has to leave the waiting list and turn up among the completed ones, where the
    // spooler also keeps cancelled jobs. One second is then allowed for a file that should not
    // come.
    EXPECT_THAT(Pending(), ::testing::Not(::testing::Contains(held)));
    EXPECT_THAT(Shell("lpstat -W completed -o '" + queue_ + "'"), ::testing::HasSubstr(held));
    EXPECT_FALSE(Arrives(JobFile(held), std::chrono::seconds(1)));
}

// ---- Kiv's reports, printed by the whole program -------------------------------------------------

// One run of Kiv as a process on the desktop backend, offscreen and scripted, in a folder
// of its own with the record files, kiv.ini and desktop.ini.
class ReportRun {
public:
    // HOME and the config folder point into this folder during a run, so the settings of the user
    // who runs the tests play no part.
    ReportRun() {
        std::filesystem::create_directories(dir.path() / "home");
        dir.WriteText("kiv.ini", "[kiv]\r\nDisplay=Standard\r\nNotice=NoNotice\r\n");
    }

    // Today is Wednesday 15 September 1993: two events due, two pending, Wednesday's
    // tickler among others; and then enough events for three pages.
    void WriteRecords(int moreEvents) {
        // On 15 September the 16th is one day off, within its 2, and the 20th is five days off,
        // within its 6, which makes these two pending. The "&" in one text checks that it is
        // printed as it stands.
        std::vector<EventRecord> events = {Event("Due on the 15th", 9, 15, 1993), Event("Pending", 9, 20, 1993, 6),
                                           Event("Every fifteenth & more", 0, 15, 0),
                                           Event("Every 16 September", 9, 16, 0, 2)};
        // Days stay within 1 to 28, so each date exists in any month: event 40 is 13 May 1994 with
        // 10 as its last number. As all of these lie in 1994, they stay off today's sheet.
        for (int i = 0; i < moreEvents; ++i)
            events.push_back(Event("Event " + std::to_string(i), i % 12 + 1, i % 28 + 1, 1994, i % 15));
        dir.WriteBytes("kiv.d8a", EventFileBytes(events));
        dir.WriteBytes("kiv.sav", EventFileBytes({}));
        std::vector<unsigned char> ticklers;
        // The weekdays are deliberately out of order, with two for Wednesday (3) around a Monday
        // (1). The file is the encoded records one after another, with no header in front.
        for (auto [weekday, text] : {std::pair{3, "Water the plants"}, {1, "Monday call"}, {3, "Pay the milkman"}}) {
            TicklerRecord tickler;
            tickler.weekday = static_cast<std::uint16_t>(weekday);
            tickler.text = text;
            TicklerBytes bytes = EncodeTickler(tickler);
            ticklers.insert(ticklers.end(), bytes.begin(), bytes.end());
        }
        dir.WriteBytes("kiv.tic", ticklers);
    }

    // Runs Kiv on the backend ("qt" or "script") with the desktop's printer entry; the
    // transcript, or "" when the run failed.
    std::string Run(const std::string& backend, const std::string& device, const std::string& script,
                    const std::string& environment = "") {
        // Both files are written anew for each run, so one ReportRun can serve the capture printer
        // first and the real device afterwards on the same folder.
        dir.WriteText("desktop.ini",
                      "[intl]\r\nsShortDate=M/d/yyyy\r\nsDate=/\r\n[windows]\r\ndevice=" + device + "\r\n");
        dir.WriteText("script.kiv", script);
        // The clock starts one minute before midnight, and the scripts' "wait 1m" brings it to 15
        // September, the day the records are made for. The extra environment comes after the fixed
        // settings, so it wins where both set the same variable.
        std::string command = "cd '" + dir.path().string() + "' && env -u XDG_DOCUMENTS_DIR KIV_UI=" + backend +
                              " KIV_DATA_DIR=. KIV_SCRIPT=script.kiv KIV_TRANSCRIPT=transcript.txt KIV_INI=kiv.ini"
                              " KIV_DESKTOP=desktop.ini KIV_CLOCK='1993-09-14 23:59' HOME='" +
                              (dir.path() / "home").string() + "' XDG_CONFIG_HOME='" + (dir.path() / "home").string() +
                              "/.config' " + environment + " '" KIV_BINARY_DIR "/kiv' </dev/null >/dev/null 2>&1";
        bool ok = false;
        Shell(command, &ok);
        std::string transcript = dir.ReadText("transcript.txt");
        EXPECT_TRUE(ok) << backend << " " << device << ":\n" << transcript;
        // After a failed run transcript.txt may still be the one of an earlier run, so its text
        // goes only into the failure message.
        return ok ? transcript : std::string();
    }

    TempDir dir;
};

// Each script must begin with the wait, because the report has to be made on the 15th and the
// clock starts on the 14th.
const char* const kTodaysSheet = "wait 1m\ncommand 26\nclose\n";
const char* const kAllEvents = "wait 1m\ncommand 30\nclose\n";

// Compares two runs of the whole program, one with the capture printer and one with a real device.
// The pages can only be the same if both hold the same number of rows.
class QtReports : public QtPrinting {
protected:
    // The rows of the desktop backend's page, for the capture printer to hold as many.
    int PageRows() {
        // The folder is declared before the printer, so the printer is gone before the folder is
        // removed. No document is started; the context is only asked for its measurements, with
        // the same division as in PrintJob.
        TempDir scratch;
        auto printer = ui_->CreatePrinterDC("pdf", "PDF", scratch.File("rows.pdf"));
        if (!printer) return 0;
        TextMetrics metrics = printer->GetTextMetrics();
        return printer->GetDeviceCaps(DeviceCap::VertRes) / (metrics.height + metrics.externalLeading);
    }
    // What the capture printer prints of the same records, on pages of as many rows.
    std::vector<std::vector<std::string>> Captured(ReportRun& run, const std::string& script) {
        // The row count goes in as the first line of the script, ahead of the wait and the print
        // command, so it is set before any page is laid out.
        return CapturedPages(
            run.Run("script", "Capture,capture,LPT1:", "printer rows " + std::to_string(PageRows()) + "\n" + script));
    }
    // An ASSERT returns only from this helper. The calling test goes on after a wrong page count.
    void ExpectSamePages(const std::vector<std::vector<std::string>>& printed,
                         const std::vector<std::vector<std::string>>& captured) {
        ASSERT_EQ(printed.size(), captured.size());
        for (std::size_t page = 0; page < printed.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            EXPECT_THAT(printed[page], ElementsAreArray(captured[page]));
        }
    }
};

TEST_F(QtReports, ThePdfDeviceGetsTheRowsOfTheCapturePrinter) {
    struct Case {
        const char* what;
        const char* script;
        int moreEvents;
        std::size_t pages;
    };
    // The expected page counts guard the comparison itself: two printouts that are both empty
    // would otherwise agree. The four standing events and 130 more fill three pages.
    const Case cases[] = {{"today's sheet", kTodaysSheet, 0, 1}, {"all events", kAllEvents, 130, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRun run;
        run.WriteRecords(c.moreEvents);
        auto captured = Captured(run, c.script);
        ASSERT_EQ(captured.size(), c.pages);
        std::string pdf = run.dir.File("report.pdf");
        // The transcript is not needed here, as Run itself reports a run that failed.
        run.Run("qt", "PDF,pdf," + pdf, c.script);
        ExpectSamePages(PagesOf(pdf), captured);
    }
}

TEST_F(QtReports, WithNoPrinterAtAllTheReportIsSavedInTheHomeFolder) {
    ReportRun run;
    run.WriteRecords(0);
    // Captured first, with a printer entry of its own; the run below then writes desktop.ini again
    // with an empty device.
    auto captured = Captured(run, kTodaysSheet);
    // No device in the profile, and no print queue to be had.
    std::string transcript = run.Run("qt", "",
                                     "wait 1m\ncommand 26\nmessage \"Date Kiv\" \"No Printer Was Found\\r\\n"
                                     "The Report Was Saved As\\r\\n~/Today's, Pending & Tickler Events 1993-09-15.pdf\" "
                                     "icon information\nanswer ok\nclose\n",
                                     "CUPS_SERVER=127.0.0.1:9");
    // The date in the name is the program's day after the wait, not the day it was started. The
    // file name has a single "&".
    std::string pdf = (run.dir.path() / "home" / "Today's, Pending & Tickler Events 1993-09-15.pdf").string();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << transcript;
    ExpectSamePages(PagesOf(pdf), captured);
}

// Derives from the queue fixture and so has its own versions of the two helpers. The rows must
// come from the queue's printer, whose printable height may differ from that of the pdf device.
class QtReportsToTheQueue : public QtPrintQueue {
protected:
    std::vector<std::vector<std::string>> Captured(ReportRun& run, const std::string& script, int rows) {
        return CapturedPages(
            run.Run("script", "Capture,capture,LPT1:", "printer rows " + std::to_string(rows) + "\n" + script));
    }
    int PageRows() {
        TempDir scratch;
        auto printer = ui_->CreatePrinterDC("cups", queue_, queue_);
        if (!printer) return 0;
        TextMetrics metrics = printer->GetTextMetrics();
        return printer->GetDeviceCaps(DeviceCap::VertRes) / (metrics.height + metrics.externalLeading);
    }
};

TEST_F(QtReportsToTheQueue, TheQueueGetsTheRowsOfTheCapturePrinter) {
    const std::pair<const char*, int> cases[] = {{kTodaysSheet, 0}, {kAllEvents, 130}};
    for (const auto& [script, moreEvents] : cases) {
        SCOPED_TRACE(script);
        ReportRun run;
        run.WriteRecords(moreEvents);
        auto captured = Captured(run, script, PageRows());
        // Listed just before the run that prints to the queue, to leave as little time as possible
        // for a foreign job to slip in.
        std::vector<std::string> before = Jobs("all");
        run.Run("qt", queue_ + ",cups," + queue_, script);
        std::string id = NewJob(before, Jobs("all"));
        ASSERT_FALSE(id.empty()) << "the queue took the job";
        ASSERT_TRUE(Arrives(JobFile(id), std::chrono::seconds(20)));
        std::vector<std::vector<std::string>> printed = PagesOf(JobFile(id).string());
        ASSERT_EQ(printed.size(), captured.size());
        for (std::size_t page = 0; page < printed.size(); ++page)
            EXPECT_THAT(printed[page], ElementsAreArray(captured[page])) << "page " << page + 1;
    }
}

// The script presses button 2, "Cancel", in the printing dialog while a report of several pages is
// under way.
TEST_F(QtReportsToTheQueue, ACancelledJobNeverReachesTheQueue) {
    ReportRun run;
    run.WriteRecords(130);
    std::vector<std::string> before = Jobs("all");
    std::string transcript = run.Run("qt", queue_ + ",cups," + queue_,
                                     "wait 1m\ncommand 30\ndialog DLG_PRINTERBOX\nclick 2\n"
                                     "message \"kiv\" \"You Cancelled The Printing\"\nanswer ok\nclose\n");
    // The program has to carry on after the cancelled printout and close its window in the
    // ordinary way.
    EXPECT_THAT(transcript, ::testing::HasSubstr("answer ok\nwindow \"Date Kiv\" closed\n"));
    // All jobs are compared, including finished ones, so a job that came and went during the run
    // would show as well.
    EXPECT_EQ(NewJob(before, Jobs("all")), "") << "no job of the cancelled printout";
}

}  // namespace
}  // namespace kiv::testing
