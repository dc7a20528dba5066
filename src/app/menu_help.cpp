/*
 * Shows a line of help for the highlighted menu item. OnMenuSelect sorts out what is not a
 * command, finds the text by number and hands it to ShowMenuHelp, which stores it in
 * kiv.app.StatusText and marks its box. The drawing happens later, when the window is painted, and
 * uses the same StatusTextRect. The stored text therefore stays on the line until another one
 * replaces it.
 */
#include "app/menu_help.h"

#include "app/program.h"
#include "platform/ui/ui.h"
#include "resources/menu_commands.h"

namespace kiv {

namespace {

// The texts are string literals, so a pointer returned from the table stays valid for the whole
// run.
struct HelpRow {
    int command;
    const char* text;
};

// The order of the rows is free, as they are searched by number. A text longer than kStatusTextMax
// would be cut when shown. The two refresh commands have no row, so a lookup of their numbers
// gives nullptr.
constexpr HelpRow kMenuHelp[] = {
    {CmdAddEvent, "Add New Event To Disk"},
    {CmdEditEvent, "Edit Event"},
    {CmdDeleteEvent, "Delete Event From Disk"},
    {CmdPrintAllEvents, "Print Entire Event File"},
    {CmdCompressEvents, "Eliminate Deleted Events From Disk"},
    {CmdAddTickler, "Enter New Day-Of-Week Event"},
    {CmdEditTickler, "Edit Day-Of-Week Event"},
    {CmdDeleteTickler, "Delete Day-Of-Week Event"},
    {CmdViewTicklers, "Display All Day-Of-Week Events"},
    {CmdViewOldEvents, "Display Old Event In Save File"},
    {CmdPrintOldEvents, "Print Old Event File"},
    {CmdClose, "Quit Program"},
    {CmdCheckDate, "Check Today For Events And Ticklers"},
    {CmdPrintTodaysEvents, "Print Todays Events"},
    {CmdShowEventCalendar, "Display Calendar With Event Icons"},
    {CmdSetSystemDate, "Set System Wide Computer Date"},
    {CmdSetWeekendDays, "Sets Weekends On Calendar"},
    {CmdProgramDisplay, "Sets Event Display Options"},
    {CmdListByDate, "Will You Search By Date During Edit Or Delete"},
    {CmdSortByDate, "Will Events Be Displayed By Record Order Or Date"},
    {CmdAskForMonth, "'Ask For Month Before Calendar Display' Option"},
    {CmdAskForPrint, "Will You Be Asked For Printout Of Events"},
    {CmdMultipleEvents, "Singular Or Multiple Event Displays"},
    {CmdSaveEventEntryOrder, "Determines How Event Will Be Saved On Disk"},
    {CmdAbout, "Display 'About' Dialog"},
    {CmdHowToReset, "Explains How To Reset Display Options"},
    {CmdHelp, "Show Help File"},
    {CmdJobMenu, "Switch To Job Menu"},
    {CmdDeleteComputerLog, "Delete Computer Time File"},
    {CmdComputerLogOn, "Log The Computer On"},
    {CmdComputerLogOff, "Log The Computer Off"},
    {CmdListComputerLog, "Display Computer Log-off/Log-on Times"},
    {CmdCreateClient, "Create A New Client"},
    {CmdEditClient, "Edit Client Information"},
    {CmdDeleteClient, "Delete Client From Disk"},
    {CmdClientLogOn, "Log A Client On"},
    {CmdClientLogOff, "Log A Client Off"},
    {CmdListWorkLog, "Display Current Client Log-off/Log-on Times"},
    {CmdSaveComputerTime, "Toggle Computer Log-off/Log-on"},
    {CmdAutoComputerLogOff, "Sets Autosave Computer Log-off Option"},
    {CmdAutoWorkLogOff, "Sets Autosave Client Log-off Option"},
    {CmdKivMenu, "Switch To Kiv Menu"},
};

// For a pop-up, WM_MENUSELECT does not carry a command number in its item parameter, so looking it
// up could hit an unrelated row. Separators carry no command either. The flags are in the low word
// of lParam.
bool IsCommandItem(LParam lParam) {
    std::uint16_t flags = LowWord(lParam);
    return flags != kMenuClosed && (flags & (MF_POPUP | MF_SEPARATOR)) == 0;
}

}  // namespace

const char* MenuHelpText(int command) {
    for (const HelpRow& row : kMenuHelp) {
        if (row.command == command) return row.text;
    }
    return nullptr;
}

LResult OnMenuSelect(Program& kiv, WindowHandle window, Msg message, WParam item, LParam lParam) {
    const char* text = IsCommandItem(lParam) ? MenuHelpText(item) : nullptr;
    // Default handling gets the message when there is no text to show; StatusText is then left
    // untouched.
    if (text) ShowMenuHelp(kiv, window, text);
    else kiv.ui().DefWindowProc(window, message, item, lParam);
    return 0;
}

Rect StatusTextRect(const Program& kiv) {
    const Rect& line = kiv.app.Layout.StatusLine;
    // A line of {2, 200, 348, 229} gives {10, 206, 340, 226}.
    return Rect{line.left + 8, line.top + 6, line.right - 8, line.bottom - 3};
}

void ShowMenuHelp(Program& kiv, WindowHandle window, const std::string& text) {
    // An empty text is accepted and blanks the line.
    kiv.app.StatusText = text.substr(0, kStatusTextMax);
    Rect box = StatusTextRect(kiv);
    // Marks the text's box alone, so the frame of the line around it is not redrawn.
    kiv.ui().InvalidateRect(window, &box, true);
}

}  // namespace kiv
