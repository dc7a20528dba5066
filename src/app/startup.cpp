#include "app/startup.h"

#include <cstdio>

#include "app/data_file_setup.h"
#include "app/desktop_links.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/paint.h"
#include "app/program.h"
#include "common/about_dialogs.h"
#include "events/todays_check.h"
#include "platform/ui/ui.h"
#include "print/print_commands.h"
#include "resources/caption.h"
#include "settings/locale_formats.h"
#include "settings/options.h"
#include "store/calendar.h"
#include "store/leftover_files.h"
#include "sync/sync_run.h"
#include "ticklers/tickler_commands.h"
#include "timelog/timelog_commands.h"

namespace kiv {

namespace {

// ---- WinMain's steps --------------------------------------------------------------------

bool StartClockTimer(Program& kiv, WindowHandle window) {
    Ui& ui = kiv.ui();
    // Asks again for as long as the user picks Retry. On Cancel WinMain skips the message loop and
    // returns 0.
    while (!ui.SetTimer(window, kClockTimer, kClockTimerInterval)) {
        if (ui.MessageBox(window, "Too many clocks or timers!", "kiv", MbIcon::Exclamation, MbButtons::RetryCancel) !=
            IDRETRY)
            return false;
    }
    return true;
}

void MeasureFonts(Program& kiv, WindowHandle window) {
    Ui& ui = kiv.ui();
    std::unique_ptr<DeviceContext> dc = ui.GetDC(window);
    // Without a device context the four character sizes keep their earlier values.
    if (!dc) return;
    FontHandle before = dc->SelectFont(ui.GetStockFont(StockFont::AnsiFixed));
    TextMetrics fixed = dc->GetTextMetrics();
    kiv.app.FixedCharWidth = fixed.aveCharWidth;
    kiv.app.FixedCharHeight = fixed.height;
    dc->SelectFont(ui.GetStockFont(StockFont::System));
    TextMetrics system = dc->GetTextMetrics();
    kiv.app.SystemCharWidth = system.aveCharWidth;
    kiv.app.SystemCharHeight = system.height;
    // The context gets its own font back before it is released at the end of the scope.
    dc->SelectFont(before);
}

// A start-up that gave up at the data files has asked to quit already: its window, without
// menu or check, is not put up only to vanish again.
void ShowByDisplayOption(Program& kiv, WindowHandle window) {
    if (!kiv.app.StartupChecked) return;
    switch (kiv.settings.Options.Display) {
    case CheckThenQuit: break;
    case Minimized:
        if (!ShowInTray(kiv, window)) kiv.ui().ShowWindow(window, ShowCommand::ShowMinNoActive);
        break;
    default: kiv.ui().ShowWindow(window, ShowCommand::Show); break;
    }
}

bool IsHelpPathSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

// ---- OnCreate's steps ---------------------------------------------------------------------

bool TodaysEventsFound(Program& kiv, WindowHandle window) {
    if (kiv.settings.Options.MultiEvent != 0) return ShowDueEventList(kiv, window) != 0;
    return CheckTodaysEvents(kiv, window) != 0;
}

bool TodaysTicklersFound(Program& kiv, WindowHandle window) {
    // The mode is set only around the check and goes back to ModeNone whatever was found, so later
    // commands do not start in ModeToday.
    kiv.app.OperationMode = ModeToday;
    bool found = kiv.settings.Options.MultiEvent != 0 ? TodaysTicklersList(kiv, window) != 0
                                                      : TodaysTicklersOneByOne(kiv, window) != 0;
    kiv.app.OperationMode = ModeNone;
    return found;
}

void OfferToPrint(Program& kiv, WindowHandle window) {
    if (kiv.ui().MessageBox(window, "Print Events & Ticklers", kKivCaption, MbIcon::Question, MbButtons::YesNo) == IDYES)
        PrintTodaysEvents(kiv, window);
}

void AttachTaskMenu(Program& kiv, WindowHandle window) {
    kiv.ui().SetMenu(window, kiv.settings.Options.Task == TaskJob ? kiv.app.JobMenu : kiv.app.EventsMenu);
}

}  // namespace

bool HasResetLetter(const std::string& commandLine) {
    if (commandLine.empty()) return false;
    // The added tildes guarantee that both loops stop inside the string, even when it holds
    // nothing but spaces. An N anywhere before a tilde counts: "/min" gives true, "~n" gives
    // false.
    std::string scan = commandLine + "~~";
    std::size_t at = 0;
    while (scan[at] == ' ') ++at;
    for (; at < scan.size(); ++at) {
        char c = scan[at];
        if (c == '~') return false;
        if (c == 'N' || c == 'n') return true;
    }
    return false;
}

std::string BuildHelpFilePath(const std::string& moduleFileName) {
    // GetModuleFileName fills a 128-byte buffer: at most 127 characters.
    std::string path = moduleFileName.substr(0, kHelpPathBufferSize - 1);
    std::size_t k = 0;
    bool found = false;
    // The index is tested before it is lowered, so the unsigned value reaches 0 without wrapping
    // and an empty path skips the loop.
    for (std::size_t at = path.size(); at-- > 0;) {
        if (IsHelpPathSeparator(path[at])) {
            k = at;
            found = true;
            break;
        }
    }
    // Without any folder the help file is looked for in the working directory.
    path.resize(found ? k + 1 : 0);
    // k is the index of the last separator. For "C:\KIV\KIV.EXE" k is 6, the path is cut to 7
    // characters and the result is "C:\KIV\kiv.hlp". With a 128-byte buffer the name is added up
    // to k = 114; from 115 on the path ends in "?".
    path += k + 13 < kHelpPathBufferSize ? "kiv.hlp" : "?";
    return path;
}

int WinMain(Program& kiv, std::uint32_t instance, std::uint32_t previousInstance, const std::string& commandLine,
            int /*showCommand*/) {
    Ui& ui = kiv.ui();
    if (previousInstance == 0 && !RegisterMainWindowClass(kiv)) return 0;
    kiv.app.InstanceHandle = instance;
    bool reset = HasResetLetter(commandLine);
    kiv.app.HelpFilePath = BuildHelpFilePath(kiv.app.ModuleFileName);
    LoadOptions(kiv);
    LoadLastClient(kiv);
    if (reset) kiv.settings.Options.Display = Standard;

    WindowHandle window = ui.CreateWindow(kMainClassName, kKivCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50,
                                          350, 220);
    if (window == kNoWindow) return 0;
    kiv.app.MainWindow = window;

    ui.DeleteSystemMenuItem(window, SystemCommand::Size);
    ui.DeleteSystemMenuItem(window, SystemCommand::Maximize);
    ui.DrawMenuBar(window);
    int exitCode = 0;
    if (StartClockTimer(kiv, window)) {
        ListenForLaterStarts(kiv, window);
        MeasureFonts(kiv, window);
        ComputeLayout(kiv);
        SetMainWindowSize(kiv, window);
        ShowByDisplayOption(kiv, window);
        exitCode = ui.RunMessageLoop();
    }
    // When the start-up itself ended the program (CheckThenQuit, or Cancel in the timer box)
    // the window is still there: it goes now, so that the logs are closed and the last
    // client saved as at every other end.
    if (kiv.app.StartupChecked && ui.IsWindow(window)) ui.DestroyWindow(window);
    return exitCode;
}

LResult OnCreate(Program& kiv, WindowHandle window, Msg, WParam, LParam) {
    Ui& ui = kiv.ui();
    kiv.app.StatusText.clear();
    ReadLocaleFormats(kiv);
    CreateDisplayObjects(kiv);
    kiv.app.EventsMenu = ui.LoadMenu("AMENU");
    kiv.app.JobMenu = ui.LoadMenu("JOBMENU");
    MakeSharedDialogProc(kiv);

    if (PrepareDataFiles(kiv, window) == -1) {
        ui.PostQuitMessage(0);
        return 0;
    }
    RemoveLeftoverTempFile(kiv.files());
    kiv.app.StartupChecked = true;
    InitCalendarTables(kiv);
    // The calendar server's changes first, when sync is set up: today's check reads the
    // event file after them. Offline, one line on standard error and the check goes on.
    std::string syncTrouble;
    SyncBeforeTheDay(kiv, kSyncBeforeTheDayMs, syncTrouble);
    if (!syncTrouble.empty()) std::fputs(syncTrouble.c_str(), stderr);
    bool events = TodaysEventsFound(kiv, window);
    bool ticklers = TodaysTicklersFound(kiv, window);
    if ((events || ticklers) && kiv.settings.Options.AskForPrint != 0) OfferToPrint(kiv, window);
    // The rest of the start-up still runs before the loop sees the request.
    if (kiv.settings.Options.Display == CheckThenQuit) ui.PostQuitMessage(0);

    AttachTaskMenu(kiv, window);
    ComputerLogOnStartup(kiv, window);
    UpdateMenuState(kiv, window, kiv.settings.Options.Task);
    ui.SendMessage(window, WM_TIMER, kClockTimer, 0);
    return 0;
}

}  // namespace kiv
