// The help file Kiv's help window shows: beside the program, plain text, and covering every
// menu item of both menu bars.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "resources/resources.h"

namespace kiv {
namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A menu item's text as a reader sees it: no access-key marks, no right-alignment mark.
std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text)
        if (c != '&' && c != '\b') shown += c;
    return shown;
}

void ExpectItemsNamed(const std::string& help, const std::vector<MenuItemTemplate>& items, const std::string& path) {
    for (const MenuItemTemplate& item : items) {
        if (item.text.empty()) continue;  // a separator
        const std::string shown = Shown(item.text);
        EXPECT_NE(help.find(shown), std::string::npos) << path << shown;
        ExpectItemsNamed(help, item.items, path + shown + " > ");
    }
}

TEST(HelpFile, LiesBesideTheProgramAsTheSourcesCopy) {
    const std::string beside = ReadWhole(std::string(KIV_BINARY_DIR) + "/kiv.hlp");
    ASSERT_FALSE(beside.empty());
    EXPECT_EQ(beside, ReadWhole(std::string(KIV_SOURCE_DIR) + "/src/resources/kiv.hlp"));
}

TEST(HelpFile, IsPlainPrintableText) {
    const std::string help = ReadWhole(std::string(KIV_SOURCE_DIR) + "/src/resources/kiv.hlp");
    int line = 1;
    for (char c : help) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F)) << "line " << line << ": byte " << int(byte);
        if (c == '\n') ++line;
    }
}

TEST(HelpFile, NamesEveryItemOfBothMenuBars) {
    const std::string help = ReadWhole(std::string(KIV_SOURCE_DIR) + "/src/resources/kiv.hlp");
    for (const char* menu : {"AMENU", "JOBMENU"}) {
        SCOPED_TRACE(menu);
        const MenuTemplate* found = FindMenuTemplate(menu);
        ASSERT_NE(found, nullptr);
        ExpectItemsNamed(help, found->items, std::string(menu) + ": ");
    }
}

}  // namespace
}  // namespace kiv
