// The two menu bars. An item whose text begins with "\b" starts the right end of the bar:
// it and every item after it stand at the right, so both carry MF_HELP.
#include <utility>

#include "resources/menu_commands.h"
#include "resources/resource_tables.h"

namespace kiv {

namespace {

// Makes a leaf entry: no children, and the id is the command number that choosing it sends. The
// text is held as a view rather than a string, so pass a literal, whose characters last as long as
// the program; a temporary string would be gone by the time the table is read.
MenuItemTemplate Item(std::string_view text, int id, std::uint32_t flags = MF_NONE) {
    return MenuItemTemplate{text, id, flags, {}};
}

// The id 0 matches no MenuCommand, whose lowest number is 1, so a separator can't be mistaken for
// a command. Popup entries use 0 for the same reason.
MenuItemTemplate Separator() { return MenuItemTemplate{"", 0, MF_SEPARATOR, {}}; }

MenuItemTemplate Popup(std::string_view text, std::vector<MenuItemTemplate> items) {
    // The list is taken by value and moved, so a popup nested in another, such as "Events" inside
    // "&File", isn't copied once more at this step with everything below it.
    return MenuItemTemplate{text, 0, MF_POPUP, std::move(items)};
}

// The letter after "&" is the access key and has to be unique only within its own popup:
// "&Compress Events" and "&Close" can both use C because they sit at different levels. Under
// "&Date", S belongs to "&Show Event Calendar...", so the system date item takes E. Check the
// siblings before adding or renaming an item.
MenuTemplate EventsMenu() {
    return MenuTemplate{
        "AMENU",
        {
            Popup("&File",
                  {
                      Popup("Events",
                            {
                                Item("&Add Event...", CmdAddEvent),
                                Item("&Edit Event...", CmdEditEvent),
                                Item("&Delete Event...", CmdDeleteEvent),
                                Item("&Print All Events", CmdPrintAllEvents),
                                Item("&Compress Events", CmdCompressEvents),
                            }),
                      Popup("Ticklers",
                            {
                                Item("Add &Tickler...", CmdAddTickler),
                                Item("Edit T&ickler...", CmdEditTickler),
                                Item("Delete Tic&kler...", CmdDeleteTickler),
                                Item("View Tick&lers...", CmdViewTicklers),
                            }),
                      Popup("Old Events",
                            {
                                Item("&View Old Events...", CmdViewOldEvents),
                                Item("Print &Old Events", CmdPrintOldEvents),
                            }),
                      Separator(),
                      Item("&Close", CmdClose),
                  }),
            Popup("&Date",
                  {
                      Item("&Check Date...", CmdCheckDate),
                      Item("&Print Today's Events", CmdPrintTodaysEvents),
                      Separator(),
                      Item("&Show Event Calendar...", CmdShowEventCalendar),
                      Separator(),
                      Item("S&et System Date...", CmdSetSystemDate),
                      Separator(),
                      Item("Set &Weekend Days...", CmdSetWeekendDays),
                  }),
            Popup("&Options",
                  {
                      Item("&Program Display...", CmdProgramDisplay),
                      Separator(),
                      Popup("Date",
                            {
                                // Checked here; the start-up sets the mark from the option.
                                Item("&List By Date", CmdListByDate, MF_CHECKED),
                                Item("&Sort By Date", CmdSortByDate),
                            }),
                      Popup("Ask",
                            {
                                Item("&Ask For Month", CmdAskForMonth),
                                Item("Ask for P&rint", CmdAskForPrint),
                            }),
                      Popup("Events",
                            {
                                Item("&Multiple Events", CmdMultipleEvents),
                                Item("Save Event Entry Order", CmdSaveEventEntryOrder),
                            }),
                  }),
            Popup("&Info",
                  {
                      Item("&About...", CmdAbout),
                      Item("&How To Reset...", CmdHowToReset),
                  }),
            Item("\b&Help!", CmdHelp, MF_HELP),
            Item("&Job!", CmdJobMenu, MF_HELP),
        }};
}

// "&Close" and "&Help!" carry the same ids here as on the events bar, so one handler serves both.
// CmdKivMenu is the counterpart of CmdJobMenu: each bar ends with the item that switches to the
// other.
MenuTemplate JobMenu() {
    // Position in these lists sets the order on screen, and the ids play no part in it:
    // CmdAutoComputerLogOff (53) stands above CmdAutoWorkLogOff (52). The three option items start
    // without MF_CHECKED.
    return MenuTemplate{
        "JOBMENU",
        {
            Popup("&File", {Item("&Close", CmdClose)}),
            Popup("&Computer",
                  {
                      Item("&Delete Log...", CmdDeleteComputerLog),
                      Separator(),
                      Item("Log O&n", CmdComputerLogOn),
                      Item("Log O&ff", CmdComputerLogOff),
                      Separator(),
                      Item("&List Log...", CmdListComputerLog),
                  }),
            Popup("&Work",
                  {
                      Item("&Create...", CmdCreateClient),
                      Item("&Edit...", CmdEditClient),
                      Item("&Delete...", CmdDeleteClient),
                      Separator(),
                      Item("Log O&n...", CmdClientLogOn),
                      Item("Log O&ff", CmdClientLogOff),
                      Separator(),
                      Item("&List Log...", CmdListWorkLog),
                  }),
            Popup("&Options",
                  {
                      Item("&Save Computer Time", CmdSaveComputerTime),
                      Item("Auto &Computer Log Off", CmdAutoComputerLogOff),
                      Separator(),
                      Item("Auto &Work Log Off", CmdAutoWorkLogOff),
                  }),
            Item("\b&Help!", CmdHelp, MF_HELP),
            Item("&Kiv!", CmdKivMenu, MF_HELP),
        }};
}

}  // namespace

// Between them the two bars hold every MenuCommand except CmdRefreshComputerLine and
// CmdRefreshWorkLine. A new menu command needs both a number in the enum and an Item in one of the
// builders.
const std::vector<MenuTemplate>& MenuTemplates() {
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid and later calls cost nothing. The events bar is element 0 and the job bar element 1.
    static const std::vector<MenuTemplate> menus{EventsMenu(), JobMenu()};
    return menus;
}

}  // namespace kiv
