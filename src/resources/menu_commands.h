// The command numbers of Kiv's menu items, as WM_COMMAND carries them to the main window.
// The numbers are fixed: the menus, the dispatcher and the menu help all use them.
#pragma once

namespace kiv {

enum MenuCommand : int {
    // AMENU, File: Events
    CmdAddEvent = 1,
    CmdEditEvent = 4,
    CmdDeleteEvent = 2,
    CmdPrintAllEvents = 30,
    CmdCompressEvents = 33,
    // AMENU, File: Ticklers
    CmdAddTickler = 22,
    CmdEditTickler = 23,
    CmdDeleteTickler = 24,
    CmdViewTicklers = 25,
    // AMENU, File: Old Events
    CmdViewOldEvents = 8,
    CmdPrintOldEvents = 27,
    // AMENU and JOBMENU, File
    CmdClose = 99,
    // AMENU, Date
    CmdCheckDate = 7,
    CmdPrintTodaysEvents = 26,
    CmdShowEventCalendar = 17,
    CmdSetSystemDate = 13,
    CmdSetWeekendDays = 19,
    // AMENU, Options
    CmdProgramDisplay = 15,
    CmdListByDate = 16,
    CmdSortByDate = 60,
    CmdAskForMonth = 20,
    CmdAskForPrint = 31,
    CmdMultipleEvents = 21,
    CmdSaveEventEntryOrder = 32,
    // AMENU, Info
    CmdAbout = 5,
    CmdHowToReset = 12,
    // Both bars: the help file; AMENU: switch to the Job menu
    CmdHelp = 98,
    CmdJobMenu = 39,
    // JOBMENU, Computer
    CmdDeleteComputerLog = 56,
    CmdComputerLogOn = 43,
    CmdComputerLogOff = 44,
    CmdListComputerLog = 45,
    // JOBMENU, Work
    CmdCreateClient = 49,
    CmdEditClient = 50,
    CmdDeleteClient = 51,
    CmdClientLogOn = 46,
    CmdClientLogOff = 47,
    CmdListWorkLog = 48,
    // JOBMENU, Options
    CmdSaveComputerTime = 42,
    CmdAutoComputerLogOff = 53,
    CmdAutoWorkLogOff = 52,
    // JOBMENU: switch to the events menu
    CmdKivMenu = 40,
    // Not on a menu: sent to the main window to refresh a status line or the menu's checks.
    CmdRefreshComputerLine = 54,
    CmdRefreshWorkLine = 55,
    CmdRefreshMenu = 57,
    // Not on a menu: the tray icon's click and its Show item bring the window up.
    CmdShowWindow = 70,
};

}  // namespace kiv
