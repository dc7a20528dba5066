/*
 * Checks the menu templates AMENU and JOBMENU against the main window's command table and against
 * hand-written lists of their contents. Menu looks a template up, and the helpers after it either
 * gather the commands of the whole item tree or go down one pop-up at a time. The tests read the
 * templates and change nothing. A new command needs a table row and a place in a bar, or an entry
 * in withoutMenu, and a moved item may need its list here changed too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.h"
#include "resources/menu_commands.h"
#include "resources/resources.h"

namespace kiv {
namespace {

// A missing template throws, which GoogleTest by default reports as a failure of the running test,
// so callers use the reference without a null check.
const MenuTemplate& Menu(std::string_view name) {
    const MenuTemplate* found = FindMenuTemplate(name);
    if (!found) throw std::runtime_error("no menu " + std::string(name));
    return *found;
}

struct Command {
    int id;
    // A view of the template's text, so a Command must not outlive the template it came from.
    std::string_view text;
    std::uint32_t flags;
};

// Walks the tree depth first and appends to out, so commands come in the order in which they stand
// in the menu. A pop-up contributes its children and not itself; separators are dropped.
void CollectCommands(const std::vector<MenuItemTemplate>& items, std::vector<Command>& out) {
    for (const MenuItemTemplate& item : items) {
        if (item.flags & MF_POPUP) {
            CollectCommands(item.items, out);
        } else if (!(item.flags & MF_SEPARATOR)) {
            out.push_back({item.id, item.text, item.flags});
        }
    }
}

std::vector<Command> CommandsOf(const MenuTemplate& menu) {
    std::vector<Command> commands;
    CollectCommands(menu.items, commands);
    return commands;
}

std::vector<std::string_view> TextsOf(const std::vector<MenuItemTemplate>& items) {
    std::vector<std::string_view> texts;
    for (const MenuItemTemplate& item : items) texts.push_back(item.text);
    return texts;
}

// Looks at one level only. An ordinary command with the same text is passed over, and the returned
// reference points into items, which must stay alive while it is used.
const MenuItemTemplate& PopupOf(const std::vector<MenuItemTemplate>& items, std::string_view text) {
    for (const MenuItemTemplate& item : items) {
        if (item.text == text && (item.flags & MF_POPUP)) return item;
    }
    throw std::runtime_error("no pop-up " + std::string(text));
}

TEST(MenuTemplates, BothMenusAreFoundWhateverTheCase) {
    ASSERT_NE(FindMenuTemplate("AMENU"), nullptr);
    ASSERT_NE(FindMenuTemplate("JOBMENU"), nullptr);
    // Pointers are compared, so both spellings must lead to the same template object and not just
    // to an equal one.
    EXPECT_EQ(FindMenuTemplate("amenu"), FindMenuTemplate("AMENU"));
    EXPECT_EQ(FindMenuTemplate("JobMenu"), FindMenuTemplate("JOBMENU"));
    EXPECT_EQ(FindMenuTemplate("BMENU"), nullptr);
    EXPECT_EQ(AllMenuTemplates().size(), 2u);
}

TEST(MenuTemplates, BarsHoldTheirItemsInOrder) {
    EXPECT_EQ(TextsOf(Menu("AMENU").items),
              (std::vector<std::string_view>{"&File", "&Date", "&Options", "&Info", "\b&Help!", "&Job!"}));
    EXPECT_EQ(TextsOf(Menu("JOBMENU").items),
              (std::vector<std::string_view>{"&File", "&Computer", "&Work", "&Options", "\b&Help!", "&Kiv!"}));
}

// The bars offer exactly the commands of the main window's command table, each once per
// bar; only the refreshes of the status lines and of the menu, and the tray icon's Show,
// are sent without a menu bar.
TEST(MenuTemplates, CommandsMatchTheCommandTable) {
    std::set<int> table;
    for (const CommandRow& row : CommandTable()) {
        EXPECT_TRUE(table.insert(row.command).second) << "command " << row.command << " has two rows";
        EXPECT_NE(row.handler, nullptr) << "command " << row.command;
    }
    const std::set<int> withoutMenu = {CmdRefreshComputerLine, CmdRefreshWorkLine, CmdRefreshMenu, CmdShowWindow};
    std::set<int> offered;
    for (std::string_view name : {"AMENU", "JOBMENU"}) {
        SCOPED_TRACE(std::string(name));
        // Fresh for each bar: a command may stand in both bars, but a second insert within one bar
        // fails.
        std::set<int> bar;
        for (const Command& command : CommandsOf(Menu(name))) {
            EXPECT_TRUE(bar.insert(command.id).second) << "command " << command.id << " appears twice";
            EXPECT_EQ(table.count(command.id), 1u) << "\"" << command.text << "\" has no row in the command table";
            EXPECT_FALSE(command.text.empty()) << "command " << command.id;
        }
        offered.insert(bar.begin(), bar.end());
    }
    std::set<int> expected;
    for (int command : table) {
        if (!withoutMenu.count(command)) expected.insert(command);
    }
    // Equality checks both directions: a table command that no bar offers fails, and so does a bar
    // command from the withoutMenu list.
    EXPECT_EQ(offered, expected);
}

TEST(MenuTemplates, OnlyListByDateStartsChecked) {
    for (std::string_view name : {"AMENU", "JOBMENU"}) {
        for (const Command& command : CommandsOf(Menu(name))) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(command.id));
            EXPECT_FALSE(command.flags & MF_GRAYED);
            EXPECT_EQ(static_cast<bool>(command.flags & MF_CHECKED), command.id == CmdListByDate);
        }
    }
}

TEST(MenuTemplates, HelpAndTheMenuSwitchStandAtTheRightEnd) {
    for (std::string_view name : {"AMENU", "JOBMENU"}) {
        SCOPED_TRACE(std::string(name));
        const std::vector<MenuItemTemplate>& bar = Menu(name).items;
        // Fatal, because the code below relies on six items: 0 to 3 are pop-ups, 4 and 5 stand at
        // the right end.
        ASSERT_EQ(bar.size(), 6u);
        for (std::size_t i = 0; i < bar.size(); ++i) {
            const bool right = i >= 4;
            EXPECT_EQ(static_cast<bool>(bar[i].flags & MF_HELP), right) << bar[i].text;
            EXPECT_EQ(static_cast<bool>(bar[i].flags & MF_POPUP), !right) << bar[i].text;
            // Only the first item of the right end begins with the backspace.
            EXPECT_EQ(bar[i].text.starts_with('\b'), i == 4) << bar[i].text;
        }
        EXPECT_EQ(bar[4].id, CmdHelp);
    }
}

TEST(MenuTemplates, PopupsAndSeparatorsCarryNoCommand) {
    std::vector<const MenuItemTemplate*> pending;
    for (const MenuTemplate* menu : AllMenuTemplates()) {
        for (const MenuItemTemplate& item : menu->items) pending.push_back(&item);
    }
    while (!pending.empty()) {
        // Refers to the template's item, not to the stack's slot, so it stays valid after pop_back
        // and the later push_back calls.
        const MenuItemTemplate& item = *pending.back();
        pending.pop_back();
        if (item.flags & (MF_POPUP | MF_SEPARATOR)) {
            EXPECT_EQ(item.id, 0) << item.text;
        } else {
            EXPECT_GT(item.id, 0) << item.text;
            EXPECT_TRUE(item.items.empty()) << item.text;
        }
        if (item.flags & MF_POPUP) {
            EXPECT_FALSE(item.items.empty()) << item.text;
        }
        if (item.flags & MF_SEPARATOR) {
            EXPECT_TRUE(item.text.empty());
        }
        for (const MenuItemTemplate& child : item.items) pending.push_back(&child);
    }
}

TEST(MenuTemplates, PopupsHoldTheirItemsAndSeparatorsInOrder) {
    struct Case {
        std::string_view menu;
        std::vector<std::string_view> path;
        std::vector<int> ids;  // 0 for a separator or a pop-up
    };
    // An id of 0 does not tell a separator from a pop-up, so a nested pop-up is identified only by
    // a row whose path names it.
    const Case cases[] = {
        {"AMENU", {"&File"}, {0, 0, 0, 0, CmdClose}},
        {"AMENU", {"&File", "Events"}, {CmdAddEvent, CmdEditEvent, CmdDeleteEvent, CmdPrintAllEvents, CmdCompressEvents}},
        {"AMENU",
         {"&Date"},
         {CmdCheckDate, CmdPrintTodaysEvents, 0, CmdShowEventCalendar, 0, CmdSetSystemDate, 0, CmdSetWeekendDays}},
        {"AMENU", {"&Options"}, {CmdProgramDisplay, 0, 0, 0, 0}},
        {"AMENU", {"&Options", "Date"}, {CmdListByDate, CmdSortByDate}},
        {"AMENU", {"&Options", "Events"}, {CmdMultipleEvents, CmdSaveEventEntryOrder}},
        {"JOBMENU", {"&Computer"}, {CmdDeleteComputerLog, 0, CmdComputerLogOn, CmdComputerLogOff, 0, CmdListComputerLog}},
        {"JOBMENU",
         {"&Work"},
         {CmdCreateClient, CmdEditClient, CmdDeleteClient, 0, CmdClientLogOn, CmdClientLogOff, 0, CmdListWorkLog}},
        {"JOBMENU", {"&Options"}, {CmdSaveComputerTime, CmdAutoComputerLogOff, 0, CmdAutoWorkLogOff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + std::string(c.path.back()));
        const std::vector<MenuItemTemplate>* items = &Menu(c.menu).items;
        // Each step goes one pop-up deeper, so the path "&Options", "Date" ends at the items
        // CmdListByDate and CmdSortByDate. A step that names no pop-up throws in PopupOf.
        for (std::string_view step : c.path) items = &PopupOf(*items, step).items;
        std::vector<int> ids;
        for (const MenuItemTemplate& item : *items) ids.push_back(item.id);
        EXPECT_EQ(ids, c.ids);
    }
}

}  // namespace
}  // namespace kiv
