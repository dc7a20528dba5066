#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "resources/menu_commands.h"
#include "resources/resources.h"

namespace kiv {
namespace {

const MenuTemplate& Menu(std::string_view name) {
    const MenuTemplate* found = FindMenuTemplate(name);
    if (!found) throw std::runtime_error("no menu " + std::string(name));
    return *found;
}

struct Command {
    int id;
    std::string_view text;
    std::uint32_t flags;
};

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

const MenuItemTemplate& PopupOf(const std::vector<MenuItemTemplate>& items, std::string_view text) {
    for (const MenuItemTemplate& item : items) {
        if (item.text == text && (item.flags & MF_POPUP)) return item;
    }
    throw std::runtime_error("no pop-up " + std::string(text));
}

TEST(MenuTemplates, BothMenusAreFoundWhateverTheCase) {
    ASSERT_NE(FindMenuTemplate("AMENU"), nullptr);
    ASSERT_NE(FindMenuTemplate("JOBMENU"), nullptr);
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

// Each bar's command items, with the texts of the command table.
TEST(MenuTemplates, CommandsMatchTheCommandTable) {
    const std::map<int, std::string_view> events = {
        {1, "&Add Event..."},        {4, "&Edit Event..."},
        {2, "&Delete Event..."},     {30, "&Print All Events"},
        {33, "&Compress Events"},    {22, "Add &Tickler..."},
        {23, "Edit T&ickler..."},    {24, "Delete Tic&kler..."},
        {25, "View Tick&lers..."},   {8, "&View Old Events..."},
        {27, "Print &Old Events"},   {99, "&Close"},
        {7, "&Check Date..."},       {26, "&Print Today's Events"},
        {17, "&Show Event Calendar..."}, {13, "S&et System Date..."},
        {19, "Set &Weekend Days..."}, {15, "&Program Display..."},
        {16, "&List By Date"},       {60, "&Sort By Date"},
        {20, "&Ask For Month"},      {31, "Ask for P&rint"},
        {21, "&Multiple Events"},    {32, "Save Event Entry Order"},
        {5, "&About..."},            {12, "&How To Reset..."},
        {98, "\b&Help!"},            {39, "&Job!"},
    };
    const std::map<int, std::string_view> job = {
        {99, "&Close"},          {56, "&Delete Log..."},   {43, "Log O&n"},
        {44, "Log O&ff"},        {45, "&List Log..."},     {49, "&Create..."},
        {50, "&Edit..."},        {51, "&Delete..."},       {46, "Log O&n..."},
        {47, "Log O&ff"},        {48, "&List Log..."},     {42, "&Save Computer Time"},
        {53, "Auto &Computer Log Off"}, {52, "Auto &Work Log Off"}, {98, "\b&Help!"},
        {40, "&Kiv!"},
    };
    for (const auto& [name, expected] : {std::pair{"AMENU", events}, std::pair{"JOBMENU", job}}) {
        SCOPED_TRACE(name);
        std::map<int, std::string_view> found;
        for (const Command& command : CommandsOf(Menu(name))) {
            EXPECT_TRUE(found.emplace(command.id, command.text).second)
                << "command " << command.id << " appears twice";
        }
        EXPECT_EQ(found, expected);
    }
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
    const Case cases[] = {
        {"AMENU", {"&File"}, {0, 0, 0, 0, CmdClose}},
        {"AMENU", {"&File", "Events"},
         {CmdAddEvent, CmdEditEvent, CmdDeleteEvent, CmdPrintAllEvents, CmdCompressEvents}},
        {"AMENU", {"&Date"},
         {CmdCheckDate, CmdPrintTodaysEvents, 0, CmdShowEventCalendar, 0, CmdSetSystemDate, 0,
          CmdSetWeekendDays}},
        {"AMENU", {"&Options"}, {CmdProgramDisplay, 0, 0, 0, 0}},
        {"AMENU", {"&Options", "Date"}, {CmdListByDate, CmdSortByDate}},
        {"AMENU", {"&Options", "Events"}, {CmdMultipleEvents, CmdSaveEventEntryOrder}},
        {"JOBMENU", {"&Computer"},
         {CmdDeleteComputerLog, 0, CmdComputerLogOn, CmdComputerLogOff, 0, CmdListComputerLog}},
        {"JOBMENU", {"&Work"},
         {CmdCreateClient, CmdEditClient, CmdDeleteClient, 0, CmdClientLogOn, CmdClientLogOff, 0,
          CmdListWorkLog}},
        {"JOBMENU", {"&Options"}, {CmdSaveComputerTime, CmdAutoComputerLogOff, 0, CmdAutoWorkLogOff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + std::string(c.path.back()));
        const std::vector<MenuItemTemplate>* items = &Menu(c.menu).items;
        for (std::string_view step : c.path) items = &PopupOf(*items, step).items;
        std::vector<int> ids;
        for (const MenuItemTemplate& item : *items) ids.push_back(item.id);
        EXPECT_EQ(ids, c.ids);
    }
}

}  // namespace
}  // namespace kiv
