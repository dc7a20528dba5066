// The command line's reset letter and the help file's path.
#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"

namespace kiv {
namespace {

TEST(ResetLetterTest, AnNBeforeAnyTildeResets) {
    struct Case {
        const char* commandLine;
        bool resets;
    };
    const Case cases[] = {
        {"N", true},   {"n", true}, {"/n", true},  {"-N", true},  {"now", true},    {"  x n", true}, {"a~n", false},
        {"~N", false}, {"", false}, {"  ", false}, {"-x", false}, {"ab~~n", false}, {"abc", false},  {"n~", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("command line \"") + c.commandLine + "\"");
        EXPECT_EQ(HasResetLetter(c.commandLine), c.resets);
    }
}

// A program file name whose last separator stands at position `at`.
std::string ProgramAt(std::size_t at) { return "/" + std::string(at - 1, 'd') + "/kiv"; }

TEST(HelpPathTest, TheHelpFileLiesBesideTheProgram) {
    EXPECT_EQ(BuildHelpFilePath("/usr/local/bin/kiv"), "/usr/local/bin/kiv.hlp");
    EXPECT_EQ(BuildHelpFilePath("C:\\KIV\\KIV.EXE"), "C:\\KIV\\kiv.hlp");
    EXPECT_EQ(BuildHelpFilePath("A:KIV.EXE"), "A:kiv.hlp");
    EXPECT_EQ(BuildHelpFilePath("/kiv"), "/kiv.hlp");
    // Without a folder the help file is the one in the working directory.
    EXPECT_EQ(BuildHelpFilePath("kiv"), "kiv.hlp");
}

TEST(HelpPathTest, APathThatWouldNotFitEndsInAQuestionMark) {
    EXPECT_EQ(BuildHelpFilePath(ProgramAt(114)), ProgramAt(114).substr(0, 115) + "kiv.hlp");
    EXPECT_EQ(BuildHelpFilePath(ProgramAt(115)), ProgramAt(115).substr(0, 116) + "?");
    EXPECT_EQ(BuildHelpFilePath(ProgramAt(126)), ProgramAt(126).substr(0, 127) + "?");
}

// The buffer holds 127 characters of the program's name; the rule works on those.
TEST(HelpPathTest, TheProgramNameIsCutToTheBuffer) {
    std::string name = "/" + std::string(120, 'd') + "/" + std::string(20, 'k');
    EXPECT_EQ(BuildHelpFilePath(name), "/" + std::string(120, 'd') + "/?");
}

}  // namespace
}  // namespace kiv
