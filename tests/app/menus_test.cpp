// The option switches of the events menu: each flips its own option, is saved at once, and
// its check mark follows only a successful save.
#include <gtest/gtest.h>

#include <string>

#include "../support/app_run.h"

namespace kiv::testing {
namespace {

struct Switch {
    int command;
    const char* item;
    const char* key;
};

constexpr Switch kSwitches[] = {
    {16, "\"List By Date\"", "Search"},        {60, "\"Sort By Date\"", "SortByDate"},
    {20, "\"Ask For Month\"", "AskForMonth"},  {31, "\"Ask for Print\"", "AskForPrint"},
    {21, "\"Multiple Events\"", "MultiEvent"}, {32, "\"Save Event Entry Order\"", "SaveEventOrder"},
};

// The menu line of the item in the transcript's last `menu` step.
std::string MenuLine(const std::vector<std::string>& lines, const std::string& item) {
    std::string found;
    for (const std::string& line : lines)
        if (line.find(item) != std::string::npos && line.rfind("command ", 0) != 0) found = line;
    return found;
}

TEST(OptionSwitchTest, EachSwitchTurnsItsOptionOnAndOffAgain) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.key);
        std::string command = "command " + std::to_string(s.command) + "\n";
        AppRun run(command + "menu\n" + command + "menu\nclose\n", At(1993, 9, 14));
        run.WriteEmptyEventFiles();
        ASSERT_EQ(run.Run(), 0) << run.Transcript();
        std::vector<std::string> lines = run.Lines();
        std::size_t second = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == "menu AMENU") second = i;
        std::vector<std::string> firstMenu(lines.begin(), lines.begin() + static_cast<long>(second));
        std::vector<std::string> secondMenu(lines.begin() + static_cast<long>(second), lines.end());
        EXPECT_EQ(MenuLine(firstMenu, s.item), "      " + std::to_string(s.command) + " " + s.item + " checked");
        EXPECT_EQ(MenuLine(secondMenu, s.item), "      " + std::to_string(s.command) + " " + s.item);
        EXPECT_EQ(run.ini->GetString("kiv", s.key, "", 30), "No");
        // No other switch moved.
        for (const Switch& other : kSwitches) {
            if (other.command == s.command) continue;
            EXPECT_EQ(MenuLine(firstMenu, other.item).find("checked"), std::string::npos) << other.key;
        }
    }
}

}  // namespace
}  // namespace kiv::testing
