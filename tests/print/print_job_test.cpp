// The print job on the script backend: a report longer than 65535 lines, the report saved
// as a PDF when there is no printer, and a sheet that runs out of room.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/scoped_env.h"
#include "../support/app_run.h"
#include "../support/event_records.h"
#include "../support/printed_pages.h"
#include "print/print_commands.h"
#include "platform/faulty_files.h"
#include "print/print_job.h"
#include "store/event_list.h"

namespace kiv::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

using Pages = std::vector<std::vector<std::string>>;

// kiv.d8a with its header and the events, and an empty kiv.sav.
void WriteEvents(AppRun& run, const std::vector<EventRecord>& events) {
    // The empty files come first, because this call would otherwise replace the events written
    // below.
    run.WriteEmptyEventFiles();
    run.dir.WriteBytes("kiv.d8a", EventFileBytes(events));
}

// The mirror of WriteEvents: the events go to kiv.sav, which the Old Kiv Events report reads, and
// kiv.d8a stays empty.
void WriteSaved(AppRun& run, const std::vector<EventRecord>& events) {
    run.WriteEmptyEventFiles();
    run.dir.WriteBytes("kiv.sav", EventFileBytes(events));
}

// The shell's command -v exits with 0 only when it finds the program, and its output is thrown
// away.
bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

TEST(PrintJobTest, MoreThan65535LinesAllPrintOnTheirPages) {
    // 70000 lines on pages of 66 rows: 62 lines a page, 1130 pages, the last holding 2.
    AppRun run("printer rows 66\n", At(1993, 9, 14));
    const std::uint32_t count = 70000;
    int code = run.session->Run([&](Ui&) {
        run.kiv.store.PrintLineCount = 0;
        // All lines are gathered before the job starts, so both the list and its counter have to
        // go past 65535.
        for (std::uint32_t i = 0; i < count; ++i) AddPrintLine(run.kiv, kNoWindow, "line " + std::to_string(i));
        PrintJob(run.kiv, 1, kNoWindow, PrintKindAll);
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(run.kiv.store.PrintLineCount, count);
    // The job empties the list when it is done but leaves PrintLineCount as it was.
    EXPECT_TRUE(run.kiv.store.PrintLines.lines.empty());
    Pages pages = CapturedPages(run.Transcript());
    ASSERT_EQ(pages.size(), 1130u);
    EXPECT_THAT(run.Transcript(), HasSubstr("print end \"All Kiv Events\" 1130 pages\n"));
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // The title and the heading, then the page's lines.
        ASSERT_GE(pages[page].size(), 3u);
        EXPECT_EQ(pages[page][2], "line " + std::to_string(page * 62)) << "page " << page + 1;
    }
    // Only rows with text are captured, so the last page holds the title, the heading and the two
    // remaining lines: 70000 - 1129 * 62 = 2.
    EXPECT_EQ(pages.back().size(), 2u + 2u);
    EXPECT_EQ(pages.back().back(), "line 69999");
}

// ---- No printer at all -------------------------------------------------------------------------

class SavedReportTest : public ::testing::Test {
protected:
    // The environment has to be set before a test makes its AppRun. It points into the temporary
    // folder, so the settings and documents of the person running the tests play no part.
    void SetUp() override {
        std::filesystem::create_directories(home.path() / "Documents");
        env.Set("HOME", home.path().string());
        // This folder is not created here. Only the test of the user-dirs file makes it, so the
        // others run without such a file.
        env.Set("XDG_CONFIG_HOME", home.File("config"));
        env.Unset("XDG_DOCUMENTS_DIR");
    }
    // The device entry is left blank, which is how the desktop says that it has no printer.
    static std::string NoDevice() { return "[intl]\nsShortDate=M/d/yyyy\nsDate=/\n[windows]\ndevice=\n"; }
    // Script steps that expect the message about the saved file and answer it. The doubled
    // backslashes leave \r\n as written escapes in the script. shown is the path with the home
    // folder as ~.
    static std::string Saved(const std::string& shown) {
        return "message \"Date Kiv\" \"No Printer Was Found\\r\\nThe Report Was Saved As\\r\\n" + shown +
               "\" icon information\nanswer ok\n";
    }
    TempDir home;
    ScopedEnv env;
};

TEST_F(SavedReportTest, GoesToTheDocumentsFolderUnderANewNameAndReadsLikeThePrintout) {
    env.Set("XDG_DOCUMENTS_DIR", home.File("Documents"));
    std::filesystem::path first = home.path() / "Documents" / "All Kiv Events 1993-09-14.pdf";
    std::filesystem::path second = home.path() / "Documents" / "All Kiv Events 1993-09-14 (2).pdf";
    // A file of the third name is someone else's and stays as it is.
    std::filesystem::path third = home.path() / "Documents" / "All Kiv Events 1993-09-14 (3).pdf";
    home.WriteText("Documents/All Kiv Events 1993-09-14 (3).pdf", "not Kiv's");
    // Eight rows less four for the header leave 4 lines a page, so the five events take two pages.
    // The three jobs get the plain name, then (2), then (4), since (3) is taken.
    AppRun run("printer rows 8\ncommand 30\n" + Saved("~/Documents/All Kiv Events 1993-09-14.pdf") + "command 30\n" +
                   Saved("~/Documents/All Kiv Events 1993-09-14 (2).pdf") + "command 30\n" +
                   Saved("~/Documents/All Kiv Events 1993-09-14 (4).pdf") + "close\n",
               At(1993, 9, 14), NoDevice());
    // The notices hold characters that need care in a PDF: parentheses and a backslash, which its
    // strings escape, and a byte above 127.
    WriteEvents(run, {Event("Ada", 3, 3, 1993), Event("Rent", 0, 15, 0), Event("Christmas & more", 12, 25, 0),
                      Event("(New) \\ Year", 1, 1, 1994), Event("Picnic at the caf\xe9", 7, 4, 1994)});
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(home.ReadText("Documents/All Kiv Events 1993-09-14 (3).pdf"), "not Kiv's");
    // The skip comes after the checks on the files, so those still count where the tool is
    // missing.
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    Pages printed = CapturedPages(run.Transcript());
    ASSERT_EQ(printed.size(), 6u) << "three jobs of two pages";
    Pages pdf = PagesOf(first.string());
    ASSERT_EQ(pdf.size(), 2u);
    // The first two captured pages belong to the first job, whose file is the one read back.
    EXPECT_THAT(pdf[0], ElementsAreArray(printed[0]));
    EXPECT_THAT(pdf[1], ElementsAreArray(printed[1]));
}

TEST_F(SavedReportTest, WithoutADocumentsFolderTheHomeFolderTakesIt) {
    struct Case {
        const char* what;
        std::string documents;  // XDG_DOCUMENTS_DIR, "" unset
        const char* shown;
    };
    // In the relative case a Documents folder does exist under home, but a value that is not a
    // full path is not used.
    const Case cases[] = {
        {"unset", "", "~/Old Kiv Events 1993-09-14.pdf"},
        {"missing", home.File("Nowhere"), "~/Old Kiv Events 1993-09-14.pdf"},
        {"relative", "Documents", "~/Old Kiv Events 1993-09-14.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.documents.empty()) env.Unset("XDG_DOCUMENTS_DIR");
        else env.Set("XDG_DOCUMENTS_DIR", c.documents);
        // The file of the case before has to go, or this report would be named with (2) and the
        // expected message would not match.
        std::filesystem::remove(home.path() / "Old Kiv Events 1993-09-14.pdf");
        AppRun run("command 27\n" + Saved(c.shown) + "close\n", At(1993, 9, 14), NoDevice());
        WriteSaved(run, {Event("Old one", 1, 1, 1990)});
        ASSERT_EQ(run.Run(), 0) << run.Transcript();
        EXPECT_TRUE(std::filesystem::exists(home.path() / "Old Kiv Events 1993-09-14.pdf"));
    }
}

// A documents folder in which no file can be made (here one of the kernel's): the box says
// the report was not saved, where Kiv would otherwise say nothing.
TEST_F(SavedReportTest, ADocumentsFolderKivCannotWriteIsSaid) {
    env.Set("XDG_DOCUMENTS_DIR", "/proc");
    AppRun run(
        "command 27\nmessage \"Date Kiv\" \"No Printer Was Found\\r\\nThe Report Could NOT Be Saved In\\r\\n"
        "/proc\" icon exclamation\nanswer ok\nclose\n",
        At(1993, 9, 14), NoDevice());
    WriteSaved(run, {Event("Old one", 1, 1, 1990)});
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
}

TEST_F(SavedReportTest, TheUserDirsFileNamesTheDocumentsFolder) {
    std::filesystem::create_directories(home.path() / "config");
    // SetUp leaves XDG_DOCUMENTS_DIR unset, so the folder can only come from this file. The
    // comment and the desktop entry are passed over, and $HOME is replaced by the home folder.
    home.WriteText("config/user-dirs.dirs",
                   "# made by hand\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    AppRun run("command 27\n" + Saved("~/Documents/Old Kiv Events 1993-09-14.pdf") + "close\n", At(1993, 9, 14),
               NoDevice());
    WriteSaved(run, {Event("Old one", 1, 1, 1990)});
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
}

TEST_F(SavedReportTest, ACancelledOrEmptyReportLeavesNoFile) {
    env.Set("XDG_DOCUMENTS_DIR", home.File("Documents"));
    std::vector<EventRecord> events;
    // Six rows leave 2 lines a page, so twelve events need six pages and the cancel comes well
    // before the end.
    for (int month = 1; month <= 12; ++month) events.push_back(Event("Event", month, 10, 1994));
    // Cancelled on its first page; then a report with no line at all.
    AppRun run(
        "printer rows 6\ncommand 30\ndialog DLG_PRINTERBOX\nclick 2\n"
        "message \"kiv\" \"You Cancelled The Printing\"\nanswer ok\ncommand 27\nclose\n",
        At(1993, 9, 14), NoDevice());
    WriteEvents(run, events);
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    EXPECT_THAT(run.Transcript(), HasSubstr("print abandoned \"All Kiv Events\" after 1 page\n"));
    // kiv.sav is empty, so the second job starts and ends without a page. The script expects no
    // message about a saved file for either job.
    EXPECT_THAT(run.Transcript(), HasSubstr("print end \"Old Kiv Events\" 0 pages\n"));
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / "Documents"));
}

// The title of today's sheet shows one "&", as the printing dialog shows it, in the file's
// name and in the PDF's own title.
TEST_F(SavedReportTest, TodaysSheetIsTitledWithOneAmpersand) {
    env.Set("XDG_DOCUMENTS_DIR", home.File("Documents"));
    const std::string name = "Today's, Pending & Tickler Events 1993-09-14.pdf";
    AppRun run("dialog DLG_SHOWDATE\nclick 221\ncommand 26\n" + Saved("~/Documents/" + name) + "close\n",
               At(1993, 9, 14), NoDevice());
    WriteEvents(run, {Event("Rent", 0, 14, 0)});
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    EXPECT_THAT(run.Transcript(), HasSubstr("print start \"Today's, Pending & Tickler Events\"\n"));
    std::filesystem::path pdf = home.path() / "Documents" / name;
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo (poppler-utils) is missing";
    std::string quoted;
    for (char c : pdf.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* info = popen(("pdfinfo '" + quoted + "' | grep '^Title:'").c_str(), "r");
    ASSERT_NE(info, nullptr);
    char line[256] = {};
    std::string title = std::fgets(line, sizeof line, info) ? line : "";
    pclose(info);
    EXPECT_EQ(title, "Title:           Today's, Pending & Tickler Events\n");
}

// ---- Another copy of Kiv ----------------------------------------------------------------------

// The record files, where another copy of Kiv rewrites kiv.d8a as it is opened the nth time.
class RewrittenOnOpen : public FaultyFiles {
public:
    RewrittenOnOpen(AppRun& run, int nth, Bytes rewritten)
        : FaultyFiles(*run.files), run_(run), nth_(nth), rewritten_(std::move(rewritten)) {}
    FileHandle Open(const std::string& name, OpenMode mode) override {
        if (name == "kiv.d8a" && ++opened_ == nth_) run_.dir.WriteBytes("kiv.d8a", rewritten_);
        return FaultyFiles::Open(name, mode);
    }

private:
    AppRun& run_;
    int nth_;
    int opened_ = 0;
    Bytes rewritten_;
};

// The pending events are printed as the scan that listed them read them: a rewrite of the
// file after the listing (another copy compressing it) puts no other event on the sheet.
TEST(PrintTodaysEventsTest, ThePendingEventsAreThoseListedThoughAnotherCopyRewritesTheFile) {
    AppRun run("", At(1993, 9, 14));
    run.WriteIni("Notice=HasNotice\n");
    WriteEvents(run, {Event("Aunt's birthday", 9, 16, 1993, 7), Event("Rent", 9, 20, 1993, 7)});
    // The today's section opens the file first, the pending section's scan second.
    RewrittenOnOpen files(run, 3, EventFileBytes({Event("Other", 9, 18, 1993, 7)}));
    run.kiv.platform.files = &files;
    int code = run.session->Run([&](Ui&) {
        run.kiv.app.InstanceHandle = 1;
        PrintTodaysEvents(run.kiv, kNoWindow);
        return 0;
    });
    EXPECT_EQ(code, 0) << run.Transcript();
    EXPECT_THAT(run.Transcript(), HasSubstr("Aunt's birthday"));
    EXPECT_THAT(run.Transcript(), HasSubstr("Rent"));
    EXPECT_THAT(run.Transcript(), ::testing::Not(HasSubstr("Other")));
}

// ---- Out of room --------------------------------------------------------------------------------

TEST(PrintTodaysEventsTest, ASheetThatRunsOutOfRoomIsNotPrinted) {
    AppRun run(
        "message \"Date Kiv\" \"It Appears You Ran Out Of Memory\" icon exclamation\nanswer ok\n"
        "message \"test\" \"done\"\nanswer ok\n",
        At(1993, 9, 14));
    run.WriteIni("Notice=HasNotice\n");
    // The event lies more than a year after the run's date, so it is not due.
    WriteEvents(run, {Event("Not due", 10, 1, 1994)});
    int code = run.session->Run([&](Ui&) {
        run.kiv.app.InstanceHandle = 1;
        // Room for three lines is too little even for a sheet without a due event, so adding lines
        // fails partway.
        run.kiv.store.PrintLines.capacity = 3;
        PrintTodaysEvents(run.kiv, kNoWindow);
        // The sheet gave up without printing, and without saying there was nothing to print.
        run.kiv.ui().MessageBox(kNoWindow, "done", "test", MbIcon::None, MbButtons::Ok);
        return 0;
    });
    EXPECT_EQ(code, 0) << run.Transcript();
    EXPECT_THAT(run.Transcript(), ::testing::Not(HasSubstr("print start")));
    // The lines gathered before the failure are dropped, so they cannot turn up in a later report.
    EXPECT_TRUE(run.kiv.store.PrintLines.lines.empty());
}

}  // namespace
}  // namespace kiv::testing
