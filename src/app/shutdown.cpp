/*
 * Takes the program down, either by destroying the window or in advance when the session's end is
 * agreed to. Closing only destroys the window; the clean-up follows in OnDestroy. An agreed
 * session end closes the logs and drops the timer and drawing objects while the window still
 * exists, and the PanelBrush emptied by that tells OnEndSession that they must be made again if
 * the session goes on.
 */
#include "app/shutdown.h"

#include "app/desktop_links.h"
#include "app/paint.h"
#include "app/program.h"
#include "common/about_dialogs.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"
#include "timelog/timelog_commands.h"

namespace kiv {

namespace {

// The log hooks and the last client: the same on every way out.
void CloseLogs(Program& kiv, WindowHandle window) {
    ComputerLogOnClose(kiv, window);
    ClientLogOnClose(kiv, window);
    SaveLastClient(kiv, window);
}

}  // namespace

bool ConfirmQuit(Program& kiv, WindowHandle window) {
    if (kiv.app.SystemDateChanged == 0) return true;
    return kiv.ui().MessageBox(window, " System Date Was Changed\r\nDo You Really Want To Quit", kKivCaption,
                               MbIcon::Question, MbButtons::OkCancel) == IDOK;
}

LResult OnCloseOrEndSession(Program& kiv, WindowHandle window, Msg message, WParam, LParam) {
    Ui& ui = kiv.ui();
    if (message == WM_CLOSE) {
        if (ConfirmQuit(kiv, window)) ui.DestroyWindow(window);
        return 0;
    }
    if (!ConfirmQuit(kiv, window)) return 0;
    CloseLogs(kiv, window);
    DeleteDisplayObjects(kiv);
    ui.KillTimer(window, kClockTimer);
    ui.WinHelp(window, kiv.app.HelpFilePath, HelpCommand::Quit);
    return 1;
}

LResult OnEndSession(Program& kiv, WindowHandle window, Msg, WParam sessionEnds, LParam) {
    // A brush still present means that nothing was taken down, so a second timer and set of pens
    // are not created.
    if (sessionEnds != 0 || kiv.app.Drawing.PanelBrush) return 0;
    CreateDisplayObjects(kiv);
    kiv.ui().SetTimer(window, kClockTimer, kClockTimerInterval);
    kiv.ui().InvalidateRect(window, nullptr, false);
    return 0;
}

LResult OnDestroy(Program& kiv, WindowHandle window, Msg, WParam, LParam) {
    Ui& ui = kiv.ui();
    CloseLogs(kiv, window);
    ui.KillTimer(window, kClockTimer);
    RemoveTrayIcon(kiv);
    // The counterpart of MakeSharedDialogProc in OnCreate.
    FreeSharedDialogProc(kiv);
    DeleteDisplayObjects(kiv);
    ui.WinHelp(window, kiv.app.HelpFilePath, HelpCommand::Quit);
    // Ends the message loop, after which WinMain returns.
    ui.PostQuitMessage(0);
    return 0;
}

}  // namespace kiv
