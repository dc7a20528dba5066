// Windows, the message loop, menus, painting, printing and help on the script backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/profile.h"
#include "scripted.h"

namespace kiv::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A main window that logs its messages, paints a panel and quits when destroyed.
class MainWindow : public Scripted {
protected:
    // extra handles a message first when it returns a result.
    WindowHandle Create(Ui& ui, std::function<std::optional<LResult>(WindowHandle, Msg, WParam, LParam)> extra = nullptr) {
        WindowClass windowClass;
        windowClass.name = "kiv";
        windowClass.iconName = "PROG_ICON";
        // The class may create several windows, so the procedure outlives Create: extra is copied
        // into it, while this and ui are held by reference and must outlive the windows.
        windowClass.proc = [this, &ui, extra](WindowHandle w, Msg m, WParam wp, LParam lp) -> LResult {
            if (extra) {
                // A result of 0 still counts as handled, because the optional holds a value. An
                // extra that just watches messages returns nullopt, so the logging below still
                // happens.
                if (std::optional<LResult> handled = extra(w, m, wp, lp)) return *handled;
            }
            switch (m) {
            case WM_CREATE: log.push_back("create"); return 0;
            case WM_SIZE:
                // Logged as kind, then width and height unpacked from lp: a minimized window gives
                // "size 1 0x0".
                log.push_back("size " + std::to_string(wp) + " " + std::to_string(LowWord(lp)) + "x" +
                              std::to_string(HighWord(lp)));
                return 0;
            case WM_MENUSELECT:
                // The low word of lp holds the flags: MF_POPUP for a popup, 0 for a plain item,
                // 65535 once the menu has closed.
                log.push_back("menuselect " + std::to_string(wp) + " " + std::to_string(LowWord(lp)));
                return 0;
            case WM_COMMAND: log.push_back("command " + std::to_string(wp)); return 0;
            case WM_PAINT: Paint(ui, w); return 0;
            case WM_DESTROY:
                log.push_back("destroy");
                // RunMessageLoop returns this 3, so a test can tell a normal close from a body
                // that returned 0 and from a stopped script, which gives 70.
                ui.PostQuitMessage(3);
                return 0;
            default: return ui.DefWindowProc(w, m, wp, lp);
            }
        };
        // Must come before CreateWindow, which finds the procedure by the class name and sends
        // WM_CREATE through it before it returns.
        ui.RegisterClass(windowClass);
        return ui.CreateWindow("kiv", "Date Kiv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50, 350, 220);
    }
    void Paint(Ui& ui, WindowHandle w) {
        Rect invalid;
        auto dc = ui.BeginPaint(w, &invalid);
        // right and bottom are edges, not sizes. They equal the size of the invalid area only when
        // it starts at (0,0); a rectangle from (300,100) to (352,156) would log "352x156".
        log.push_back("paint " + std::to_string(invalid.right) + "x" + std::to_string(invalid.bottom));
        dc->SelectFont(ui.GetStockFont(StockFont::AnsiFixed));
        dc->SelectPen(ui.GetStockPen(StockPen::White));
        dc->MoveTo(2, 2);
        dc->LineTo(20, 2);
        // 192 is hexadecimal c0, so the screen step reports this background as #c0c0c0.
        dc->SetBkColor(Rgb(192, 192, 192));
        // The "&" marks the access key and is not drawn, so the screen step reads "September".
        dc->DrawText("Sept&ember", {2, 2, 174, 14}, DT_CENTER | DT_SINGLELINE);
        dc->DrawIcon(4, 20, "BIRTHDAY");
    }
    // Grows over all runs of one test. Each test gets a fresh fixture, so nothing carries over to
    // the next.
    std::vector<std::string> log;
};

TEST_F(MainWindow, CreationShowingSizingAndTheQuitCode) {
    int code = Run("close\n", [&](Ui& ui) {
        WindowHandle w = Create(ui);
        log.push_back("created");
        EXPECT_EQ(ui.GetSystemMetrics(SystemMetric::CyCaption), 20);
        // This is the outer size. The client area comes out as 352x176: 2 less across, and 22 less
        // down, of which 20 is the caption checked above.
        ui.SetWindowSize(w, 354, 198);
        // Minimizing sends a WM_SIZE of 0x0 and no paint; the ShowNormal after it sends the real
        // client size, and the paint follows from the message loop.
        ui.ShowWindow(w, ShowCommand::ShowMinNoActive);
        ui.ShowWindow(w, ShowCommand::ShowNormal);
        return ui.RunMessageLoop();
    });
    EXPECT_EQ(code, 3);
    // WM_CREATE runs inside CreateWindow; a hidden window gets no WM_SIZE or paint.
    EXPECT_THAT(log, ElementsAre("create", "created", "size 1 0x0", "size 0 352x176", "paint 352x176", "destroy"));
    EXPECT_THAT(Lines(), ElementsAre("window \"Date Kiv\" minimized", "window \"Date Kiv\" normal",
                                     "window \"Date Kiv\" closed", "exit 3"));
}

TEST_F(MainWindow, MenuCommandsHighlightOnTheWayAndArePosted) {
    Run("menu\ncommand 16\nclose\n", [&](Ui& ui) {
        WindowHandle w = Create(ui);
        // The name is found whatever its case: the transcript shows the resource's own spelling,
        // TESTMENU.
        MenuHandle menu = ui.LoadMenu("testmenu");
        ui.SetMenu(w, menu);
        ui.CheckMenuItem(menu, 16, false);
        // Graying and checking are separate states, so item 60 ends up as "checked grayed". Both
        // calls work on a menu already attached to the window.
        ui.EnableMenuItem(menu, 60, false);
        ui.CheckMenuItem(menu, 60, true);
        return ui.RunMessageLoop();
    });
    // Item 17 is grayed although nothing here touched it, so that state comes from the menu
    // resource.
    EXPECT_THAT(Lines(), ElementsAre("menu TESTMENU", "  popup \"File\"", "    1 \"Open...\"", "    separator",
                                     "    99 \"Close\"", "  popup \"Options\"", "    popup \"Date\"",
                                     "      16 \"List By Date\"", "      60 \"Sort By Date\" checked grayed",
                                     "    17 \"Gray\" grayed", "  98 \"Help!\" right", "  39 \"Job!\" right",
                                     "command 16 \"List By Date\"", "exit 3"));
    std::string popup = std::to_string(MF_POPUP);
    // The way to item 16 leads through two popups, "Options" and "Date", hence two MF_POPUP lines.
    // Then the item itself is highlighted, the menu closes (0 with 65535), and after that
    // WM_COMMAND arrives.
    EXPECT_THAT(log, ElementsAre("create", "menuselect 0 " + popup, "menuselect 0 " + popup, "menuselect 16 0",
                                 "menuselect 0 65535", "command 16", "destroy"));
}

// Covers three ways a command can be unavailable: 17 is grayed by the resource, 60 by a call, and
// 5 is in no popup.
TEST_F(MainWindow, GrayedOrMissingCommandsStopTheRun) {
    struct Case {
        const char* step;
        const char* found;
    };
    const Case cases[] = {
        {"command 17", "the command 17 \"Gray\" is grayed"},
        {"command 60", "the command 60 \"Sort By Date\" is grayed"},
        {"command 5", "the menu TESTMENU has no command 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        int code = Run(std::string(c.step) + "\n", [&](Ui& ui) {
            WindowHandle w = Create(ui);
            MenuHandle menu = ui.LoadMenu("TESTMENU");
            ui.EnableMenuItem(menu, 60, false);
            ui.SetMenu(w, menu);
            return ui.RunMessageLoop();
        });
        // 70 is the code of a run whose script could not go on. The window is never closed here,
        // so its own 3 cannot appear.
        EXPECT_EQ(code, 70);
        EXPECT_EQ(LastLine(), std::string("stopped at line 1 (") + c.step + "): " + c.found);
    }
}

TEST_F(MainWindow, ScreenShowsWhatWasDrawnLastInEachPlace) {
    Run("screen\nclose\n", [&](Ui& ui) {
        WindowHandle w = Create(ui);
        ui.SetWindowSize(w, 354, 198);
        ui.ShowWindow(w, ShowCommand::Show);
        // Paints the whole client area at once, so the corner invalidated below becomes a second
        // paint instead of merging into the first.
        ui.UpdateWindow(w);
        // Repainting a part that holds none of the drawing keeps what was there.
        Rect corner{300, 100, 352, 156};
        // Paint repeats the same drawing calls for this corner, yet the transcript must list each
        // shape once. The corner starts at x 300, well right of the text's edge at 174.
        ui.InvalidateRect(w, &corner, false);
        return ui.RunMessageLoop();
    });
    EXPECT_THAT(Lines(), ElementsAre("window \"Date Kiv\" normal", "screen \"Date Kiv\"", "  line (2,2)-(20,2) #ffffff",
                                     "  text (2,2)-(174,14) \"September\" fixed #000000 on #c0c0c0 center singleline",
                                     "  icon (4,20) BIRTHDAY", "window \"Date Kiv\" closed", "exit 3"));
}

// The same rules as on the desktop: what a context holds cannot be deleted under it, and
// a handle of no object is refused with the null handle while the selection stays.
TEST_F(MainWindow, ADrawingObjectSelectedIntoAContextStaysUntilItIsReleased) {
    Run("", [&](Ui& ui) {
        PenHandle pen = ui.CreatePen(PenStyle::Solid, 2, Rgb(255, 0, 0));
        FontHandle font = ui.CreateFont(12, FW_NORMAL, "Helv");
        {
            // The block sets the context's lifetime: it is released at the closing brace, which is
            // what lets the font be deleted afterwards.
            auto dc = ui.GetDC(kNoWindow);
            dc->SelectPen(pen);
            dc->SelectFont(font);
            EXPECT_FALSE(ui.DeletePen(pen));
            // SelectPen answers with the pen that was selected before, so a null handle means
            // refusal. The next call proves the selection survived, since it returns the original
            // pen.
            EXPECT_EQ(dc->SelectPen(PenHandle{9999}), PenHandle{});
            EXPECT_EQ(dc->SelectPen(ui.GetStockPen(StockPen::Black)), pen) << "the refused handle left the pen";
            EXPECT_TRUE(ui.DeletePen(pen)) << "no longer selected";
            EXPECT_FALSE(ui.DeleteFont(font));
        }
        EXPECT_TRUE(ui.DeleteFont(font)) << "the released context holds it no more";
        return 0;
    });
}

// Runs the same script twice, differing only in the answer to WM_QUERYENDSESSION. Agreeing ends
// the run with 0; refusing leaves the window open until the script runs out, which gives 70.
TEST_F(MainWindow, TimerChangesAndSessionEnd) {
    struct Case {
        LResult answer;
        const char* line;
        int code;
    };
    for (const Case& c : {Case{1, "endsession agreed", 0}, Case{0, "endsession refused", 70}}) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> seen;
        // 30 seconds over a timer of 15000 ms make two ticks, so "timer 1" is expected twice.
        int code = Run("wait 30s\nendsession\n", [&](Ui& ui) {
            WindowHandle w = Create(ui, [&](WindowHandle, Msg m, WParam wp, LParam) -> std::optional<LResult> {
                if (m == WM_TIMER) seen.push_back("timer " + std::to_string(wp));
                // Returned as a handled result even when it is 0, so the refusal reaches the
                // caller instead of falling through to DefWindowProc.
                if (m == WM_QUERYENDSESSION) return c.answer;
                if (m == WM_ENDSESSION) seen.push_back("endsession " + std::to_string(wp));
                return std::nullopt;
            });
            ui.SetTimer(w, 1, 15000);
            return ui.RunMessageLoop();
        });
        EXPECT_EQ(code, c.code);
        // WM_ENDSESSION follows in both cases, and its wp repeats the answer: 1 when the session
        // really ends, 0 when it was refused.
        EXPECT_THAT(seen, ElementsAre("timer 1", "timer 1", std::string("endsession ") + (c.answer ? "1" : "0")));
        EXPECT_EQ(Lines()[0], c.line);
    }
    // Lines and LastLine describe the latest run, so this checks the refused case and relies on it
    // being last in the list above.
    EXPECT_EQ(LastLine(), "stopped at end of script (line 2): the main window \"Date Kiv\" is waiting for input");
}

// What the desktop does to the program from outside: refuse timers, change the time,
// change its settings.
TEST_F(MainWindow, TheDesktopRefusesTimersChangesTheTimeAndItsSettings) {
    std::vector<bool> timersSet;
    std::vector<std::string> seen;
    // -1 stands for a setting not seen yet, and is also the default passed to GetInt, so a missing
    // key cannot pass for the expected 1.
    int iTimeSeen = -1;
    int code = Run("timers refuse 2\ntimechange \"1993-09-15 09:30\"\ndesktop intl iTime \"1\"\nclose\n", [&](Ui& ui) {
        WindowHandle w = Create(ui, [&](WindowHandle, Msg m, WParam, LParam) -> std::optional<LResult> {
            // Read inside the handler, to show that the clock has already moved by the time
            // WM_TIMECHANGE arrives.
            LocalTime now = Clock().Now();
            if (m == WM_TIMECHANGE)
                seen.push_back("timechange " + std::to_string(now.day) + " " + std::to_string(now.hour) + ":" +
                               std::to_string(now.minute));
            if (m == WM_WININICHANGE) {
                seen.push_back("wininichange");
                // The profile is opened anew to read the changed setting. Section and key are
                // spelled in another case than in the script, and must still match.
                iTimeSeen = ui.OpenDesktopProfile()->GetInt("INTL", "itime", -1);
            }
            if (m == WM_TIMER) seen.push_back("timer");
            return std::nullopt;
        });
        // The script refuses the first two calls, so the third sets the timer. No step waits the
        // 15 seconds, so no "timer" is expected in seen.
        for (int i = 0; i < 3; ++i) timersSet.push_back(ui.SetTimer(w, 1, 15000));
        return ui.RunMessageLoop();
    });
    EXPECT_EQ(code, 3);
    EXPECT_THAT(timersSet, ElementsAre(false, false, true));
    EXPECT_THAT(seen, ElementsAre("timechange 15 9:30", "wininichange"));
    EXPECT_EQ(iTimeSeen, 1);
}

TEST_F(MainWindow, BroadcastReachesEveryTopLevelWindow) {
    int timeChanges = 0;
    Run("", [&](Ui& ui) {
        Create(ui, [&](WindowHandle, Msg m, WParam, LParam) -> std::optional<LResult> {
            if (m == WM_TIMECHANGE) ++timeChanges;
            return std::nullopt;
        });
        // Belongs to the class that Create registered, so it shares the procedure and its extra.
        // That is why one counter sees both windows and must reach 2.
        WindowHandle second = ui.CreateWindow("kiv", "Second", WS_OVERLAPPED, 0, 0, 100, 100);
        EXPECT_NE(second, kNoWindow);
        // SendMessage calls the window procedures before it returns, so the count is complete
        // without a message loop.
        ui.SendMessage(kBroadcastWindow, WM_TIMECHANGE, 0, 0);
        return 0;
    });
    EXPECT_EQ(timeChanges, 2);
}

TEST_F(MainWindow, HelpCallsNameTheFile) {
    Run("", [&](Ui& ui) {
        ui.WinHelp(kNoWindow, "/opt/kiv/kiv.hlp", HelpCommand::Index);
        ui.WinHelp(kNoWindow, "/opt/kiv/kiv.hlp", HelpCommand::Quit);
        return 0;
    });
    // The transcript keeps the file's name and drops its folder, so it does not depend on where
    // the program is installed.
    EXPECT_THAT(Lines(), ElementsAre("help index \"kiv.hlp\"", "help quit \"kiv.hlp\"", "exit 0"));
}

TEST_F(MainWindow, DesktopProfileDefaults) {
    Run("", [&](Ui& ui) {
        auto profile = ui.OpenDesktopProfile();
        EXPECT_EQ(profile->GetString("intl", "sShortDate", "", 80), "M/d/yyyy");
        EXPECT_EQ(profile->GetString("Intl", "SDATE", "", 80), "/");
        // The default of 5 differs from the stored 0, so the test can tell a value that was read
        // from a missing key.
        EXPECT_EQ(profile->GetInt("intl", "iTime", 5), 0);
        EXPECT_EQ(profile->GetString("intl", "sTime", "", 80), ":");
        EXPECT_EQ(profile->GetString("windows", "device", ",,,", 80), "Capture,capture,LPT1:");
        // The size counts the terminating null, as in the Windows profile calls: 8 leaves room for
        // the 7 characters of "Capture".
        EXPECT_EQ(profile->GetString("windows", "device", ",,,", 8), "Capture");
        EXPECT_EQ(profile->GetString("windows", "other", "none", 80), "none");
        return 0;
    });
}

// A print job as Kiv's runs one: a modeless "Cancel" dialog and an abort procedure that
// pumps messages between pages.
class PrintJob : public Scripted {
protected:
    // Prints the given number of lines and gathers the escapes' results in call order: abort
    // procedure, start, one for each page, then the end unless the user cancelled.
    int Print(const std::string& script, int lines) {
        return Run(script, [&, lines](Ui& ui) {
            // Shared by reference between the dialog procedure, which sets it, and the abort
            // procedure, which reads it. The dialog is destroyed on both ways out, so its
            // procedure is not left with a dangling reference.
            bool userAbort = false;
            auto printer = ui.CreatePrinterDC("capture", "Capture", "LPT1:");
            EXPECT_NE(printer, nullptr);
            WindowHandle dialog = ui.CreateDialog("DLG_PRINTING", kNoWindow, [&](WindowHandle d, Msg m, WParam, LParam) {
                // Returning true for WM_INITDIALOG asks for the default focus, which is why the
                // transcript shows "Cancel" with it.
                if (m != WM_COMMAND) return m == WM_INITDIALOG;
                userAbort = true;
                ui.DestroyWindow(d);
                return true;
            });
            // The dialog was already written to the transcript when it was created, so control 3
            // appears there with an empty text.
            ui.SetDlgItemText(dialog, 3, "All Kiv Events");
            // Empties the message queue so that a click on Cancel can reach the modeless dialog
            // while printing. The flag is tested first, so pumping stops once the dialog is gone.
            // Returning false abandons the job.
            results.push_back(printer->EscapeSetAbortProc([&](int) {
                while (!userAbort && ui.PeekAndDispatchMessage()) {
                }
                return !userAbort;
            }));
            results.push_back(printer->EscapeStartDoc("All && Events"));
            int rowHeight = printer->GetTextMetrics().height + printer->GetTextMetrics().externalLeading;
            // Whole rows that fit on a page. Row 0 is the title, so a page takes rows - 1 lines,
            // and at least two rows are needed for line to advance.
            int rows = printer->GetDeviceCaps(DeviceCap::VertRes) / rowHeight;
            int line = 0;
            while (line < lines) {
                printer->TextOut(0, 0, "Title");
                for (int row = 1; row < rows && line < lines; ++row, ++line)
                    printer->TextOut(0, row * rowHeight, "line " + std::to_string(line));
                int result = printer->EscapeNewFrame();
                results.push_back(result);
                // A negative result covers both a cancel (SP_APPABORT) and a printer error; no
                // further page is started after either.
                if (result < 0) break;
            }
            // After a cancel the job is already abandoned and the dialog destroyed by its own
            // procedure. After a printer error both are still open, so they are closed here.
            if (!userAbort) {
                results.push_back(printer->EscapeEndDoc());
                ui.DestroyWindow(dialog);
            }
            return 0;
        });
    }
    std::vector<int> results;
};

TEST_F(PrintJob, PagesAndRowsGoToTheTranscript) {
    EXPECT_EQ(Print("printer rows 3\n", 3), 0);
    // Five results: the abort procedure, the start, two pages and the end.
    EXPECT_THAT(results, ElementsAre(1, 1, 1, 1, 1));
    EXPECT_THAT(Lines(), ElementsAre("dialog DLG_PRINTING \"\" modeless", "  101 ctext \"Printing\"", "  3 ctext \"\"",
                                     "  2 default \"Cancel\" focus", "print start \"All && Events\"", "  page 1",
                                     "    row 0 \"Title\"", "    row 1 \"line 0\"", "    row 2 \"line 1\"", "  page 2",
                                     "    row 0 \"Title\"", "    row 1 \"line 2\"",
                                     "print end \"All && Events\" 2 pages", "dialog DLG_PRINTING closed", "exit 0"));
}

TEST_F(PrintJob, CancelInTheModelessDialogAbandonsTheJob) {
    // Ten lines would need five pages, but the click is taken while the first page is being
    // ejected.
    EXPECT_EQ(Print("printer rows 3\ndialog DLG_PRINTING\nclick 2\n", 10), 0);
    // There is no fourth result, because EscapeEndDoc is skipped once the user has cancelled.
    EXPECT_THAT(results, ElementsAre(1, 1, SP_APPABORT));
    EXPECT_THAT(Transcript(), HasSubstr("  page 1\n    row 0 \"Title\"\n    row 1 \"line 0\"\n    row 2 \"line 1\"\n"
                                        "dialog DLG_PRINTING closed\nprint abandoned \"All && Events\" after 1 page\n"));
}

TEST_F(PrintJob, FailingEscapesGiveTheirResult) {
    EXPECT_EQ(Print("printer fail newframe -16385\n", 2), 0);
    // The scripted error comes back unchanged as the page's result, and the closing 1 shows that
    // EscapeEndDoc was still called.
    EXPECT_THAT(results, ElementsAre(1, 1, -16385, 1));
}

TEST_F(PrintJob, OnlyTheCaptureAndPdfDriversMakeAPrinter) {
    Run("", [&](Ui& ui) {
        EXPECT_EQ(ui.CreatePrinterDC("epson", "Epson", "LPT1:"), nullptr);
        // For the pdf driver the third argument is the output path, so a missing folder or an
        // empty path gives no printer. Driver names match in any case, as "CAPTURE" shows below.
        EXPECT_EQ(ui.CreatePrinterDC("pdf", "Pdf", "/nonexistent-folder-of-kiv/out.pdf"), nullptr);
        EXPECT_EQ(ui.CreatePrinterDC("pdf", "Pdf", ""), nullptr);
        EXPECT_NE(ui.CreatePrinterDC("CAPTURE", "Capture", "LPT1:"), nullptr);
        return 0;
    });
}

TEST(MessageTable, FirstMatchingRowOrTheEndRowHandlesTheMessage) {
    struct Context {
        std::vector<std::string> calls;
    };
    // The row for WM_NULL ends the table and serves as the default. The handlers capture nothing
    // and get their state through the context argument, so the table can be static.
    static const MessageRow<Context> table[] = {
        {WM_CREATE,
         [](Context& c, WindowHandle, Msg, WParam, LParam) -> LResult {
             c.calls.push_back("create");
             return 1;
         }},
        {WM_PAINT,
         [](Context& c, WindowHandle, Msg, WParam, LParam) -> LResult {
             c.calls.push_back("paint");
             return 2;
         }},
        {WM_NULL,
         [](Context& c, WindowHandle, Msg m, WParam, LParam) -> LResult {
             // The end row receives the message actually sent, not WM_NULL, so a default handler
             // can pass it on.
             c.calls.push_back("default " + std::to_string(m));
             return 3;
         }},
    };
    Context context;
    EXPECT_EQ(DispatchMessageTable<Context>(table, context, 1, WM_PAINT, 0, 0), 2);
    // WM_TIMER has no row, so the search reaches the end row, which returns 3.
    EXPECT_EQ(DispatchMessageTable<Context>(table, context, 1, WM_TIMER, 0, 0), 3);
    EXPECT_EQ(DispatchMessageTable<Context>(table, context, 1, WM_CREATE, 0, 0), 1);
    EXPECT_THAT(context.calls, ElementsAre("paint", "default " + std::to_string(WM_TIMER), "create"));
}

}  // namespace
}  // namespace kiv::testing
