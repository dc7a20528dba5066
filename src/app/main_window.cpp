/*
 * Routes the main window's messages through a table and decides what has to be redrawn. The clock
 * timer compares the time now with the date and time last shown, marks the rectangles that went
 * out of date and stores the new values, which the painting code then draws. When the regional
 * formats or the window's size change, the dependent values are worked out first and the marking
 * or resizing follows.
 */
#include "app/main_window.h"

#include "app/commands.h"
#include "app/desktop_links.h"
#include "app/layout.h"
#include "app/menu_help.h"
#include "app/paint.h"
#include "app/program.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/ui/ui.h"
#include "settings/locale_formats.h"

namespace kiv {

// A new message needs its row above WM_NULL, where the search ends. Closing and the query about
// the session's end share one handler, which tells them apart by the message.
const MessageRow<Program> MessageTable[] = {
    {WM_CREATE, OnCreate},
    {WM_PAINT, PaintMainWindow},
    {WM_DESTROY, OnDestroy},
    {WM_TIMECHANGE, OnTimeChange},
    {WM_WININICHANGE, OnWinIniChange},
    {WM_TIMER, OnTimer},
    {WM_SIZE, OnSize},
    {WM_CLOSE, OnCloseOrEndSession},
    {WM_QUERYENDSESSION, OnCloseOrEndSession},
    {WM_ENDSESSION, OnEndSession},
    {WM_COMMAND, OnCommand},
    {WM_MENUSELECT, OnMenuSelect},
    {WM_NULL, OnOtherMessage},
};

std::span<const MessageRow<Program>> MainMessageTable() { return MessageTable; }

LResult WNDPROC(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    return DispatchMessageTable<Program>(MainMessageTable(), kiv, window, message, wParam, lParam);
}

bool RegisterMainWindowClass(Program& kiv) {
    WindowClass windowClass;
    windowClass.name = kMainClassName;
    // The procedure keeps a reference to kiv, so the program object has to outlive the class and
    // its windows.
    windowClass.proc = [&kiv](WindowHandle window, Msg message, WParam wParam, LParam lParam) {
        return WNDPROC(kiv, window, message, wParam, lParam);
    };
    windowClass.iconName = "PROG_ICON";
    windowClass.cursor = CursorKind::Arrow;
    windowClass.background = SysColour::Window;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    return kiv.ui().RegisterClass(windowClass);
}

namespace {

// The panels fill themselves when painted, so the background need not be erased first (the false).
void MarkDatePanels(Program& kiv, WindowHandle window) {
    kiv.ui().InvalidateRect(window, &kiv.app.Layout.MonthPanel, false);
    kiv.ui().InvalidateRect(window, &kiv.app.Layout.TodayPanel, false);
}

void MarkClock(Program& kiv, WindowHandle window) { kiv.ui().InvalidateRect(window, &kiv.app.Layout.ClockRect, false); }

}  // namespace

LResult OnTimer(Program& kiv, WindowHandle window, Msg, WParam timer, LParam) {
    if (timer == kNotifyAnswerTimer) {
        TakeNotifyAnswers(kiv, window);
        return 0;
    }
    if (timer == kInstanceTimer) {
        TakeLaterStarts(kiv, window);
        return 0;
    }
    LocalTime now = kiv.clock().Now();
    ShownDate& date = kiv.app.LastShownDate;
    if (now.year != date.year || now.month != date.month || now.day != date.day) {
        MarkDatePanels(kiv, window);
        // Written through the reference into the shared state, so the next tick finds no
        // difference and a new date passes here once.
        date = ShownDate{static_cast<std::int16_t>(now.year), static_cast<std::uint8_t>(now.month),
                         static_cast<std::uint8_t>(now.day)};
        // The first tick of the run, a midnight passed, a resume after days or a clock set
        // by hand: each new date is announced (once a day, whoever announces it).
        AnnounceDayFromWindow(kiv, window);
        RefreshTrayTooltip(kiv);
    }
    ShownTime& time = kiv.app.LastShownTime;
    // Both are compared: a clock set from 10:15 to 11:15 changes only the hour. Ticks within the
    // same minute mark nothing.
    if (now.hour != time.hour || now.minute != time.minute) {
        MarkClock(kiv, window);
        time = ShownTime{static_cast<std::uint8_t>(now.hour), static_cast<std::uint8_t>(now.minute)};
    }
    return 0;
}

LResult OnTimeChange(Program& kiv, WindowHandle window, Msg, WParam, LParam) {
    // The repaint still draws the stored date; a changed one is stored by the next tick, which
    // marks the panels again.
    MarkDatePanels(kiv, window);
    return 0;
}

LResult OnWinIniChange(Program& kiv, WindowHandle window, Msg, WParam, LParam) {
    ReadLocaleFormats(kiv);
    MarkClock(kiv, window);
    return 0;
}

LResult OnSize(Program& kiv, WindowHandle window, Msg, WParam sizeType, LParam) {
    if (sizeType == SIZE_MINIMIZED) return 0;
    ComputeLayout(kiv);
    SetMainWindowSize(kiv, window);
    return 0;
}

LResult OnOtherMessage(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    return kiv.ui().DefWindowProc(window, message, wParam, lParam);
}

}  // namespace kiv
