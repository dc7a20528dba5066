/*
 * Sets the check marks and the grey state of the menu now attached to the window. UpdateMenuState
 * fetches that menu and picks the group of items by kind, so the kind must belong to the attached
 * menu and the call must come after the options or the menu have changed. For the Job menu it also
 * refreshes kiv.timelog.ComputerState, which the computer line is painted from.
 */
#include "app/menu_state.h"

#include "app/program.h"
#include "resources/menu_commands.h"
#include "settings/settings_state.h"
#include "timelog/timelog_commands.h"

namespace kiv {

namespace {

void UpdateEventsMenu(Program& kiv, MenuHandle menu) {
    const OptionsRecord& o = kiv.settings.Options;
    struct Mark {
        int command;
        std::int16_t option;
    };
    const Mark marks[] = {
        {CmdSortByDate, o.SortByDate},     {CmdListByDate, o.Search},       {CmdAskForMonth, o.AskForMonth},
        {CmdMultipleEvents, o.MultiEvent}, {CmdAskForPrint, o.AskForPrint}, {CmdSaveEventEntryOrder, o.SaveEventOrder},
    };
    // Any value other than 0 counts as on here.
    for (const Mark& mark : marks) kiv.ui().CheckMenuItem(menu, mark.command, mark.option != 0);
}

void UpdateWorkItems(Program& kiv, MenuHandle menu) {
    Ui& ui = kiv.ui();
    const OptionsRecord& o = kiv.settings.Options;
    // A value other than 0 or 1 leaves the mark as it is.
    if (o.AutoClientLogoff == 1) ui.CheckMenuItem(menu, CmdAutoWorkLogOff, true);
    if (o.AutoClientLogoff == 0) ui.CheckMenuItem(menu, CmdAutoWorkLogOff, false);

    // The two groups are opposites: a client can be created, deleted or logged on while none is
    // logged on, and edited, listed or logged off while one is.
    bool loggedOn = kiv.timelog.ClientLoggedOn != 0;
    for (int command : {CmdClientLogOn, CmdCreateClient, CmdDeleteClient}) ui.EnableMenuItem(menu, command, !loggedOn);
    for (int command : {CmdClientLogOff, CmdListWorkLog, CmdEditClient}) ui.EnableMenuItem(menu, command, loggedOn);
}

void UpdateComputerItems(Program& kiv, MenuHandle menu) {
    Ui& ui = kiv.ui();
    const OptionsRecord& o = kiv.settings.Options;
    bool logging = o.ComputerLog != 0;
    ui.CheckMenuItem(menu, CmdAutoComputerLogOff, o.AutoComputerLogoff != 0);
    ui.CheckMenuItem(menu, CmdSaveComputerTime, logging);
    ui.EnableMenuItem(menu, CmdAutoComputerLogOff, logging);
    // Without the log both switches are greyed and the state is not read, so ComputerState keeps
    // its former value.
    if (!logging) {
        ui.EnableMenuItem(menu, CmdComputerLogOn, false);
        ui.EnableMenuItem(menu, CmdComputerLogOff, false);
        return;
    }
    // Read afresh before it is used. A state other than 1 counts as logged off and enables logging
    // on.
    kiv.timelog.ComputerState = ReadComputerState(kiv);
    bool computerLoggedOn = kiv.timelog.ComputerState == 1;
    ui.EnableMenuItem(menu, CmdComputerLogOn, !computerLoggedOn);
    ui.EnableMenuItem(menu, CmdComputerLogOff, computerLoggedOn);
}

}  // namespace

void UpdateMenuState(Program& kiv, WindowHandle window, int kind) {
    MenuHandle menu = kiv.ui().GetMenu(window);
    if (kind == TaskEvents) {
        UpdateEventsMenu(kiv, menu);
    } else if (kind == TaskJob) {
        UpdateWorkItems(kiv, menu);
        UpdateComputerItems(kiv, menu);
    }
}

}  // namespace kiv
