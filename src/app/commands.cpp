/*
 * Carries out the main window's menu and private commands. OnCommand looks the number up in one
 * constant table and calls the row's handler with the program state and the window. Many handlers
 * only pass the call on to the event, tickler, time log or settings code, while others add a
 * repaint, a mode or a follow-up message. Option switches and menu changes alter the shared
 * settings first, then save them and bring the menu marks into line. The tray tooltip is refreshed
 * after the lookup, whether or not a row matched.
 */
#include "app/commands.h"

#include "app/desktop_links.h"
#include "app/layout.h"
#include "app/menu_state.h"
#include "app/program.h"
#include "common/about_dialogs.h"
#include "events/calendar_commands.h"
#include "events/event_commands.h"
#include "events/todays_check.h"
#include "platform/ui/ui.h"
#include "print/print_commands.h"
#include "resources/menu_commands.h"
#include "settings/option_dialogs.h"
#include "settings/options.h"
#include "ticklers/tickler_commands.h"
#include "timelog/timelog_commands.h"

namespace kiv {

namespace {

// ---- Events and old events ----------------------------------------------------------------

void OnAddEvent(Program& kiv, WindowHandle window) { AddEvents(kiv, window); }
void OnEditEvent(Program& kiv, WindowHandle window) { EditEventCommand(kiv, window); }
void OnDeleteEvent(Program& kiv, WindowHandle window) { DeleteEventCommand(kiv, window); }
void OnViewOldEvents(Program& kiv, WindowHandle window) { ViewOldEventsCommand(kiv, window); }
void OnCompressEvents(Program& kiv, WindowHandle window) { CompressEventFile(kiv, window); }

// A printout takes a while: the window is brought up to date before it starts.
void OnPrintAllEvents(Program& kiv, WindowHandle window) {
    // Pending painting is done now instead of waiting for the message loop, which this handler
    // holds up until it returns.
    kiv.ui().UpdateWindow(window);
    PrintAllEvents(kiv, window);
}
void OnPrintOldEvents(Program& kiv, WindowHandle window) {
    kiv.ui().UpdateWindow(window);
    PrintOldEvents(kiv, window);
}
void OnPrintTodaysEvents(Program& kiv, WindowHandle window) {
    kiv.ui().UpdateWindow(window);
    PrintTodaysEvents(kiv, window);
}

// ---- The Date menu ------------------------------------------------------------------------

// Today's check again, without the offer to print.
void OnCheckDate(Program& kiv, WindowHandle window) {
    // Read once, so that events and ticklers are shown in the same form even if the option changes
    // while the first half runs.
    bool list = kiv.settings.Options.MultiEvent != 0;
    if (list) ShowDueEventList(kiv, window);
    else CheckTodaysEvents(kiv, window);
    // The mode covers the tickler half only: the events have been shown by now. It must go back to
    // ModeNone afterwards, or later operations would still run under ModeToday.
    kiv.app.OperationMode = ModeToday;
    if (list) TodaysTicklersList(kiv, window);
    else TodaysTicklersOneByOne(kiv, window);
    kiv.app.OperationMode = ModeNone;
}

// After a new date every top-level window hears of it, and the main window takes it at once.
void OnSetSystemDate(Program& kiv, WindowHandle window) {
    // Any result but 1 ends the command here, so no window is told of a change.
    if (SetSystemDateDialog(kiv, window) != 1) return;
    // Sent, not posted: the windows have handled the change before the next line runs.
    kiv.ui().SendMessage(kBroadcastWindow, WM_TIMECHANGE, 0, 0);
    // A clock tick made by hand, so the main window's timer code runs now and not at the next real
    // tick.
    kiv.ui().SendMessage(window, WM_TIMER, kClockTimer, 0);
}

// The options are written only when the dialog gives 1; any other result leaves the file as it
// was.
void OnSetWeekendDays(Program& kiv, WindowHandle window) {
    if (WeekendDialog(kiv, window) == 1) SaveOptions(kiv, window);
}

// ---- The Options menu ---------------------------------------------------------------------

void OnProgramDisplay(Program& kiv, WindowHandle window) { OptionsDialog(kiv, window); }
// These handlers pass the option field itself by reference, so SwitchOption changes the live
// settings that SaveOptions then works from.
void OnListByDate(Program& kiv, WindowHandle window) { SwitchOption(kiv, window, kiv.settings.Options.Search); }
void OnSortByDate(Program& kiv, WindowHandle window) { SwitchOption(kiv, window, kiv.settings.Options.SortByDate); }
void OnAskForMonth(Program& kiv, WindowHandle window) { SwitchOption(kiv, window, kiv.settings.Options.AskForMonth); }
void OnAskForPrint(Program& kiv, WindowHandle window) { SwitchOption(kiv, window, kiv.settings.Options.AskForPrint); }
void OnMultipleEvents(Program& kiv, WindowHandle window) { SwitchOption(kiv, window, kiv.settings.Options.MultiEvent); }
void OnSaveEventEntryOrder(Program& kiv, WindowHandle window) {
    SwitchOption(kiv, window, kiv.settings.Options.SaveEventOrder);
}

// ---- Info, help, close and the menu switches ------------------------------------------------

void OnAbout(Program& kiv, WindowHandle window) { AboutDialog(kiv, window); }
void OnHowToReset(Program& kiv, WindowHandle window) { HowToResetDialogs(kiv, window); }
void OnHelp(Program& kiv, WindowHandle window) { kiv.ui().WinHelp(window, kiv.app.HelpFilePath, HelpCommand::Index); }
// Closing takes the same path as the window's own close message. The call returns once that
// message is handled, and OnCommand then still goes on to the tray refresh.
void OnClose(Program& kiv, WindowHandle window) { kiv.ui().SendMessage(window, WM_CLOSE, 0, 0); }
void OnJobMenu(Program& kiv, WindowHandle window) { SwitchMenu(kiv, window, TaskJob); }
void OnKivMenu(Program& kiv, WindowHandle window) { SwitchMenu(kiv, window, TaskEvents); }

// ---- The status lines ------------------------------------------------------------------------

// Only the part right of the line's label is redrawn.
void RedrawStatusValue(Program& kiv, WindowHandle window, const Rect& line) {
    // The label is taken as 8 average characters plus a gap of 6. With left 10, top 100, right
    // 300, bottom 120 and a character width of 8, the value area is left 80, top 102, right 299,
    // bottom 120.
    Rect value{line.left + 8 * kiv.app.SystemCharWidth + 6, line.top + 2, line.right - 1, line.bottom};
    // With false the background is not erased first, which avoids flicker when the value is
    // painted over.
    kiv.ui().InvalidateRect(window, &value, false);
}

// The window is laid out again first: the number of status lines may have changed.

void OnRefreshComputerLine(Program& kiv, WindowHandle window) {
    // Sent, so the new layout is in place before ComputerLine is read below; a posted message
    // would leave the old rectangle in use.
    kiv.ui().SendMessage(window, WM_SIZE, SIZE_RESTORED, 0);
    // With the computer log off there is no value to redraw, but the layout above has still been
    // done.
    if (kiv.settings.Options.ComputerLog != 0) RedrawStatusValue(kiv, window, kiv.app.Layout.ComputerLine);
}

void OnRefreshWorkLine(Program& kiv, WindowHandle window) {
    kiv.ui().SendMessage(window, WM_SIZE, SIZE_RESTORED, 0);
    // The work line's value is redrawn only while a client is logged on.
    if (kiv.timelog.ClientLoggedOn != 0) RedrawStatusValue(kiv, window, kiv.app.Layout.WorkLine);
}

// Sets the marks again from the task already in the options; nothing is saved.
void OnRefreshMenu(Program& kiv, WindowHandle window) { UpdateMenuState(kiv, window, kiv.settings.Options.Task); }

// From the tray: the window comes up at its size.
void OnShowWindow(Program& kiv, WindowHandle window) { kiv.ui().ShowWindow(window, ShowCommand::ShowNormal); }

// A new command needs a row here, or OnCommand passes over its number. Handlers from other modules
// stand in the table directly because they share the CommandHandler signature. The order of rows
// carries no meaning as long as each number appears once.
constexpr CommandRow kCommandTable[] = {
    {CmdAddEvent, OnAddEvent},
    {CmdEditEvent, OnEditEvent},
    {CmdDeleteEvent, OnDeleteEvent},
    {CmdPrintAllEvents, OnPrintAllEvents},
    {CmdCompressEvents, OnCompressEvents},
    {CmdAddTickler, AddTicklerCommand},
    {CmdEditTickler, EditTicklerCommand},
    {CmdDeleteTickler, DeleteTicklerCommand},
    {CmdViewTicklers, ViewTicklersCommand},
    {CmdViewOldEvents, OnViewOldEvents},
    {CmdPrintOldEvents, OnPrintOldEvents},
    {CmdClose, OnClose},
    {CmdCheckDate, OnCheckDate},
    {CmdPrintTodaysEvents, OnPrintTodaysEvents},
    {CmdShowEventCalendar, ShowEventCalendarCommand},
    {CmdSetSystemDate, OnSetSystemDate},
    {CmdSetWeekendDays, OnSetWeekendDays},
    {CmdProgramDisplay, OnProgramDisplay},
    {CmdListByDate, OnListByDate},
    {CmdSortByDate, OnSortByDate},
    {CmdAskForMonth, OnAskForMonth},
    {CmdAskForPrint, OnAskForPrint},
    {CmdMultipleEvents, OnMultipleEvents},
    {CmdSaveEventEntryOrder, OnSaveEventEntryOrder},
    {CmdAbout, OnAbout},
    {CmdHowToReset, OnHowToReset},
    {CmdHelp, OnHelp},
    {CmdJobMenu, OnJobMenu},
    {CmdDeleteComputerLog, OnDeleteComputerLog},
    {CmdComputerLogOn, OnComputerLogOn},
    {CmdComputerLogOff, OnComputerLogOff},
    {CmdListComputerLog, OnListComputerLog},
    {CmdCreateClient, OnCreateClient},
    {CmdEditClient, OnEditClient},
    {CmdDeleteClient, OnDeleteClient},
    {CmdClientLogOn, OnClientLogOn},
    {CmdClientLogOff, OnClientLogOff},
    {CmdListWorkLog, OnListWorkLog},
    {CmdSaveComputerTime, OnSaveComputerTime},
    {CmdAutoComputerLogOff, OnAutoComputerLogOff},
    {CmdAutoWorkLogOff, OnAutoWorkLogOff},
    {CmdKivMenu, OnKivMenu},
    {CmdRefreshComputerLine, OnRefreshComputerLine},
    {CmdRefreshWorkLine, OnRefreshWorkLine},
    {CmdRefreshMenu, OnRefreshMenu},
    {CmdShowWindow, OnShowWindow},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and copies nothing.
std::span<const CommandRow> CommandTable() { return kCommandTable; }

LResult OnCommand(Program& kiv, WindowHandle window, Msg, WParam command, LParam) {
    for (const CommandRow& row : kCommandTable) {
        if (row.command == command) {
            row.handler(kiv, window);
            // Numbers are unique, so the search ends at the first match.
            break;
        }
    }
    // A command may have added or deleted today's events: the tray's count follows.
    RefreshTrayTooltip(kiv);
    return 0;
}

// A 0 becomes 1 and a 1 becomes 0; a 2 stays 2, yet the save and the menu update still follow.
// When the save fails, the new value stays in memory.
void SwitchOption(Program& kiv, WindowHandle window, std::int16_t& option) {
    if (option == 0) option = 1;
    else if (option == 1) option = 0;
    if (SaveOptions(kiv, window) == 1) UpdateMenuState(kiv, window, kiv.settings.Options.Task);
}

void SwitchMenu(Program& kiv, WindowHandle window, std::int16_t task) {
    // Any task other than TaskJob gets the events menu.
    kiv.ui().SetMenu(window, task == TaskJob ? kiv.app.JobMenu : kiv.app.EventsMenu);
    // Set before the save, so that the saved options already hold the new task.
    kiv.settings.Options.Task = task;
    SaveOptions(kiv, window);
    UpdateMenuState(kiv, window, task);
}

}  // namespace kiv
