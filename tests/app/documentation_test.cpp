// The man page, --help and the README say the same: the verbs of the verb table, each
// documented, and the same exit status word for word.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/verbs/verbs.h"

namespace kiv {
namespace {

std::string SourceFile(const std::string& name) {
    std::ifstream in(std::string(KIV_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of a man page section, from its .SH line to the next.
std::vector<std::string> ManSection(const std::string& heading) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : LinesOf(SourceFile("src/resources/desktop/kiv.1"))) {
        if (line.rfind(".SH", 0) == 0) inside = line == ".SH " + heading;
        else if (inside) section.push_back(line);
    }
    return section;
}

// Words joined by single blanks, without roff's escapes of the hyphen.
std::string Flowed(const std::string& text) {
    std::string out;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        for (std::size_t at; (at = word.find("\\-")) != std::string::npos;) word.erase(at, 1);
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

std::set<std::string> TableVerbs() {
    std::set<std::string> verbs;
    for (std::string_view verb : VerbNames()) verbs.emplace(verb);
    return verbs;
}

// The man page's VERBS: the first word of each .TP item's heading line.
TEST(DocumentationTest, TheManPageDocumentsEveryVerbOfTheTable) {
    std::set<std::string> documented;
    std::vector<std::string> section = ManSection("VERBS");
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        if (section[i] != ".TP") continue;
        std::istringstream heading(section[i + 1]);
        std::string macro, verb;
        heading >> macro >> verb;
        documented.insert(verb);
    }
    EXPECT_EQ(documented, TableVerbs());
    // --help lists them from the table itself.
    std::string usage = UsageText("kiv");
    for (const std::string& verb : TableVerbs()) EXPECT_NE(usage.find("\n  " + verb + " "), std::string::npos) << verb;
}

TEST(DocumentationTest, TheReadmeNamesEveryVerbOfTheTable) {
    std::string readme = SourceFile("README.md");
    std::string::size_type list = readme.find("The verbs: ");
    ASSERT_NE(list, std::string::npos);
    std::string sentence = readme.substr(list, readme.find(';', list) - list);
    std::set<std::string> named;
    for (std::string::size_type at = 0; (at = sentence.find("`kiv ", at)) != std::string::npos;) {
        at += 5;
        named.insert(sentence.substr(at, sentence.find('`', at) - at));
    }
    EXPECT_EQ(named, TableVerbs());
}

TEST(DocumentationTest, TheExitStatusIsSaidAlikeEverywhere) {
    std::string help = UsageText("kiv");
    ASSERT_NE(help.find(kExitStatusText), std::string::npos);
    std::string man;
    for (const std::string& line : ManSection("\"EXIT STATUS\"")) man += line + "\n";
    EXPECT_EQ(Flowed(man), Flowed(kExitStatusText));
    EXPECT_NE(Flowed(SourceFile("README.md")).find(Flowed(kExitStatusText)), std::string::npos);
}

}  // namespace
}  // namespace kiv
