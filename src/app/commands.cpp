#include "app/commands.h"

#include "app/layout.h"
#include "app/menu_state.h"
#include "app/subsystem_links.h"
#include "common/about_dialogs.h"
#include "common/program.h"
#include "events/event_commands.h"
#include "events/todays_check.h"
#include "platform/ui/ui.h"
#include "resources/menu_commands.h"
#include "settings/option_dialogs.h"
#include "settings/options.h"
#include "store/data_files.h"

namespace kiv {

namespace {

using CommandHandler = void (*)(Program& kiv, WindowHandle window);

struct CommandRow {
    int command;
    CommandHandler handler;
};

// ---- Events and old events ----------------------------------------------------------------

void OnAddEvent(Program& kiv, WindowHandle window) { AddEvents(kiv, window); }
void OnEditEvent(Program& kiv, WindowHandle window) { EditEventCommand(kiv, window); }
void OnDeleteEvent(Program& kiv, WindowHandle window) { DeleteEventCommand(kiv, window); }
void OnViewOldEvents(Program& kiv, WindowHandle window) { ViewOldEventsCommand(kiv, window); }
void OnCompressEvents(Program& kiv, WindowHandle window) { CompressEventFile(kiv, window); }

// A printout takes a while: the window is brought up to date before it starts.
void OnPrintAllEvents(Program& kiv, WindowHandle window) {
    kiv.ui().UpdateWindow(window);
    LinkPrintAllEvents(kiv, window);
}
void OnPrintOldEvents(Program& kiv, WindowHandle window) {
    kiv.ui().UpdateWindow(window);
    LinkPrintOldEvents(kiv, window);
}
void OnPrintTodaysEvents(Program& kiv, WindowHandle window) {
    kiv.ui().UpdateWindow(window);
    LinkPrintTodaysEvents(kiv, window);
}

// ---- Ticklers -------------------------------------------------------------------------------

void OnAddTickler(Program& kiv, WindowHandle window) { LinkAddTickler(kiv, window); }
void OnEditTickler(Program& kiv, WindowHandle window) { LinkEditTickler(kiv, window); }
void OnDeleteTickler(Program& kiv, WindowHandle window) { LinkDeleteTickler(kiv, window); }
void OnViewTicklers(Program& kiv, WindowHandle window) {
    kiv.app.OperationMode = ModeView;
    LinkTicklerListDialog(kiv, window);
}

// ---- The Date menu ------------------------------------------------------------------------

// Today's check again, without the offer to print.
void OnCheckDate(Program& kiv, WindowHandle window) {
    bool list = kiv.settings.Options.MultiEvent != 0;
    if (list)
        ShowDueEventList(kiv, window);
    else
        CheckTodaysEvents(kiv, window);
    kiv.app.OperationMode = ModeToday;
    if (list)
        LinkTodaysTicklersList(kiv, window);
    else
        LinkTodaysTicklersOneByOne(kiv, window);
    kiv.app.OperationMode = ModeNone;
}

void OnShowEventCalendar(Program& kiv, WindowHandle window) { LinkShowEventCalendar(kiv, window); }

// After a new date every top-level window hears of it, and the main window takes it at once.
void OnSetSystemDate(Program& kiv, WindowHandle window) {
    if (LinkSetDateDialog(kiv, window) != 1) return;
    kiv.ui().SendMessage(kBroadcastWindow, WM_TIMECHANGE, 0, 0);
    kiv.ui().SendMessage(window, WM_TIMER, kClockTimer, 0);
}

void OnSetWeekendDays(Program& kiv, WindowHandle window) {
    if (WeekendDialog(kiv, window) == 1) SaveOptions(kiv, window);
}

// ---- The Options menu ---------------------------------------------------------------------

void OnProgramDisplay(Program& kiv, WindowHandle window) { OptionsDialog(kiv, window); }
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
void OnClose(Program& kiv, WindowHandle window) { kiv.ui().SendMessage(window, WM_CLOSE, 0, 0); }
void OnJobMenu(Program& kiv, WindowHandle window) { SwitchMenu(kiv, window, TaskJob); }
void OnKivMenu(Program& kiv, WindowHandle window) { SwitchMenu(kiv, window, TaskEvents); }

// ---- The Job menu ----------------------------------------------------------------------------

void OnDeleteComputerLog(Program& kiv, WindowHandle window) { LinkDeleteComputerLog(kiv, window); }
void OnComputerLogOn(Program& kiv, WindowHandle window) { LinkComputerLogOn(kiv, window); }
void OnComputerLogOff(Program& kiv, WindowHandle window) { LinkComputerLogOff(kiv, window); }
void OnListComputerLog(Program& kiv, WindowHandle window) { LinkListComputerLog(kiv, window); }
void OnCreateClient(Program& kiv, WindowHandle window) { LinkCreateClient(kiv, window); }
void OnEditClient(Program& kiv, WindowHandle window) { LinkEditClient(kiv, window); }
void OnDeleteClient(Program& kiv, WindowHandle window) { LinkDeleteClient(kiv, window); }
void OnClientLogOn(Program& kiv, WindowHandle window) { LinkClientLogOn(kiv, window); }
void OnClientLogOff(Program& kiv, WindowHandle window) { LinkClientLogOff(kiv, window); }
void OnListWorkLog(Program& kiv, WindowHandle window) { LinkListWorkLog(kiv, window); }
void OnSaveComputerTime(Program& kiv, WindowHandle window) { LinkSaveComputerTime(kiv, window); }
void OnAutoComputerLogOff(Program& kiv, WindowHandle window) { LinkAutoComputerLogOff(kiv, window); }
void OnAutoWorkLogOff(Program& kiv, WindowHandle window) { LinkAutoWorkLogOff(kiv, window); }

// ---- The status lines ------------------------------------------------------------------------

// Only the part right of the line's label is redrawn.
void RedrawStatusValue(Program& kiv, WindowHandle window, const Rect& line) {
    Rect value{line.left + 8 * kiv.app.SystemCharWidth + 6, line.top + 2, line.right - 1, line.bottom};
    kiv.ui().InvalidateRect(window, &value, false);
}

// The window is laid out again first: the number of status lines may have changed.

void OnRefreshComputerLine(Program& kiv, WindowHandle window) {
    kiv.ui().SendMessage(window, WM_SIZE, SIZE_RESTORED, 0);
    if (kiv.settings.Options.ComputerLog != 0) RedrawStatusValue(kiv, window, kiv.app.Layout.ComputerLine);
}

void OnRefreshWorkLine(Program& kiv, WindowHandle window) {
    kiv.ui().SendMessage(window, WM_SIZE, SIZE_RESTORED, 0);
    if (ClientIsLoggedOn(kiv)) RedrawStatusValue(kiv, window, kiv.app.Layout.WorkLine);
}

constexpr CommandRow kCommandTable[] = {
    {CmdAddEvent, OnAddEvent},
    {CmdEditEvent, OnEditEvent},
    {CmdDeleteEvent, OnDeleteEvent},
    {CmdPrintAllEvents, OnPrintAllEvents},
    {CmdCompressEvents, OnCompressEvents},
    {CmdAddTickler, OnAddTickler},
    {CmdEditTickler, OnEditTickler},
    {CmdDeleteTickler, OnDeleteTickler},
    {CmdViewTicklers, OnViewTicklers},
    {CmdViewOldEvents, OnViewOldEvents},
    {CmdPrintOldEvents, OnPrintOldEvents},
    {CmdClose, OnClose},
    {CmdCheckDate, OnCheckDate},
    {CmdPrintTodaysEvents, OnPrintTodaysEvents},
    {CmdShowEventCalendar, OnShowEventCalendar},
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
};

}  // namespace

LResult OnCommand(Program& kiv, WindowHandle window, Msg, WParam command, LParam) {
    for (const CommandRow& row : kCommandTable) {
        if (row.command == command) {
            row.handler(kiv, window);
            break;
        }
    }
    return 0;
}

void SwitchOption(Program& kiv, WindowHandle window, std::int16_t& option) {
    if (option == 0)
        option = 1;
    else if (option == 1)
        option = 0;
    if (SaveOptions(kiv, window) == 1) UpdateMenuState(kiv, window, kiv.settings.Options.Task);
}

void SwitchMenu(Program& kiv, WindowHandle window, std::int16_t task) {
    kiv.ui().SetMenu(window, task == TaskJob ? kiv.app.JobMenu : kiv.app.EventsMenu);
    kiv.settings.Options.Task = task;
    SaveOptions(kiv, window);
    UpdateMenuState(kiv, window, task);
}

}  // namespace kiv
