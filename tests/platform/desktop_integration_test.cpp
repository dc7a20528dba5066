// The data folder the command line names, and the autostart entry: where they are, what the
// entry holds, and how both behave when the folders are not what they should be.
#include "platform/autostart.h"
#include "platform/data_folder.h"
#include "platform/program_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../support/temp_dir.h"
#include "scoped_env.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Puts the working directory back after a test that enters a data folder.
class KeepWorkingDirectory {
public:
    // The working directory belongs to the whole process, so a change left behind would reach
    // later tests. Tests declare this object after their TempDir: destructors run in reverse
    // order, so the process leaves the folder before the TempDir is destroyed.
    KeepWorkingDirectory() : saved_(fs::current_path()) {}
    ~KeepWorkingDirectory() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

TEST(DataFolderTest, TheDefaultIsKivInTheDataHome) {
    testing::ScopedEnv env;
    env.Set("HOME", "/home/ann");
    env.Set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(DefaultDataFolder(), "/data/kiv");
    // A relative XDG_DATA_HOME is invalid and is ignored, as an empty one is.
    for (const char* ignored : {"relative/data", ""}) {
        env.Set("XDG_DATA_HOME", ignored);
        // The fallback adds .local/share to HOME before the program's own folder name, whereas
        // XDG_DATA_HOME is used directly.
        EXPECT_EQ(DefaultDataFolder(), "/home/ann/.local/share/kiv") << ignored;
    }
}

TEST(DataFolderTest, EnteringMakesTheMissingFoldersPrivateAndWorksThere) {
    testing::TempDir dir;
    KeepWorkingDirectory keep;
    std::string error;
    // Neither share nor share/kiv has been made by the test, so this call has to create both
    // levels and then change into the last one.
    ASSERT_TRUE(EnterDataFolder(dir.File("share/kiv"), &error)) << error;
    EXPECT_EQ(fs::current_path(), fs::path(dir.File("share/kiv")));
    struct stat info {};
    ASSERT_EQ(stat(dir.File("share/kiv").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds. What remains must be exactly
    // owner read, write and search.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A relative folder is taken from the working directory, and an existing one is kept.
    fs::create_directory(dir.File("share/kiv/inner"));
    // This rests on the call above having moved the process into share/kiv; from anywhere else
    // "inner" would name another folder.
    ASSERT_TRUE(EnterDataFolder("inner", &error)) << error;
    EXPECT_EQ(fs::current_path(), fs::path(dir.File("share/kiv/inner")));
}

TEST(DataFolderTest, AFolderThatCannotBeMadeIsReportedAndTheWorkingDirectoryStays) {
    testing::TempDir dir;
    KeepWorkingDirectory keep;
    dir.WriteText("file", "not a folder");
    const fs::path before = fs::current_path();
    // Three ways to fail: the name is taken by a file, a parent is a file, and no path at all. The
    // last is what a caller has when no home folder is known, hence its own fixed message instead
    // of one that names the folder.
    for (const std::string& folder : {dir.File("file"), dir.File("file/kiv"), std::string()}) {
        // A fresh string in each round, so a message left from the round before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(EnterDataFolder(folder, &error)) << folder;
        EXPECT_EQ(fs::current_path(), before);
        if (!folder.empty()) EXPECT_NE(error.find(folder), std::string::npos) << error;
        else EXPECT_EQ(error, "no data folder: neither XDG_DATA_HOME nor HOME is set");
    }
}

TEST(AutostartTest, TheEntryLiesInTheConfigHomesAutostartFolder) {
    testing::ScopedEnv env;
    env.Set("HOME", "/home/ann");
    env.Set("XDG_CONFIG_HOME", "/cfg");
    // The configured folder is used directly; with the variable unset, .config under HOME takes
    // its place.
    EXPECT_EQ(AutostartEntryPath(), "/cfg/autostart/io.github.kiv.Kiv.desktop");
    env.Unset("XDG_CONFIG_HOME");
    EXPECT_EQ(AutostartEntryPath(), "/home/ann/.config/autostart/io.github.kiv.Kiv.desktop");
}

TEST(AutostartTest, ExecArgumentsAreQuotedAsTheDesktopEntryRulesSay) {
    // Two layers of escaping meet in the file. Quoting an argument puts a backslash before $, `,
    // \" and \\, and the file's string escapes then double each backslash. So /a$b becomes
    // \"/a\\$b\" on disk, and the single backslash of /a\\b ends up as four.
    struct Case {
        const char* argument;
        const char* inFile;  // as written in the file, string escapes included
    };
    // A percent sign starts a field code in Exec, so it is doubled, without needing quotes. An
    // empty argument must become a pair of quotes or it would vanish from the command line.
    const Case cases[] = {
        {"/usr/bin/kiv", "/usr/bin/kiv"},
        {"--data-dir", "--data-dir"},
        {"/home/ann/My Programs/kiv", "\"/home/ann/My Programs/kiv\""},
        {"/opt/100%/kiv", "/opt/100%%/kiv"},
        {"/a$b", "\"/a\\\\$b\""},
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/a`b", "\"/a\\\\`b\""},
        {"~/kiv", "\"~/kiv\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.argument), c.inFile) << c.argument;
}

TEST(AutostartTest, TheEntryStartsTheProgramByItsAbsolutePathWithTheArguments) {
    std::string text = AutostartEntryText("/opt/kiv 2/bin/kiv", {"--data-dir=/srv/ann kiv"});
    // Searching backwards from position 0 can match only at the start, so this tests that the text
    // begins with these lines.
    EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
    // The line breaks in the search text make it match a whole line. Exec holds a command line and
    // needs the quotes around paths with spaces, while TryExec holds one plain path and takes
    // none.
    EXPECT_NE(text.find("\nExec=\"/opt/kiv 2/bin/kiv\" \"--data-dir=/srv/ann kiv\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTryExec=/opt/kiv 2/bin/kiv\n"), std::string::npos) << text;
    // An entry cannot carry a line break or another control character in a path.
    EXPECT_EQ(AutostartEntryText("/opt/a\nb/kiv", {}), "");
    // An empty text is the sign of refusal, given for a bad argument as well as for a bad or empty
    // program path.
    EXPECT_EQ(AutostartEntryText("/usr/bin/kiv", {"--data-dir=/a\tb"}), "");
    EXPECT_EQ(AutostartEntryText("", {}), "");
}

TEST(AutostartTest, WritingReplacesTheEntryWholeAndRemovingSaysWhetherItWasThere) {
    testing::TempDir dir;
    const std::string path = dir.File("config/autostart/io.github.kiv.Kiv.desktop");
    std::string error;
    // The config/autostart folders do not exist yet, so the first write must make them; the second
    // finds an entry already in place.
    ASSERT_TRUE(WriteAutostartEntry(path, "first\n", &error)) << error;
    ASSERT_TRUE(WriteAutostartEntry(path, "second\n", &error)) << error;
    EXPECT_EQ(dir.ReadText("config/autostart/io.github.kiv.Kiv.desktop"), "second\n");
    // No file under the entry's name with .tmp added may remain beside it once the write is done.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    bool existed = false;
    ASSERT_TRUE(RemoveAutostartEntry(path, &existed, &error)) << error;
    EXPECT_TRUE(existed);
    EXPECT_FALSE(fs::exists(path));
    // Removing a missing entry is a success, told apart only by the flag. The flag is still true
    // from the first removal, so the call has to set it to false.
    ASSERT_TRUE(RemoveAutostartEntry(path, &existed, &error)) << error;
    EXPECT_FALSE(existed);
}

TEST(AutostartTest, AFolderThatCannotBeWrittenIsReported) {
    testing::TempDir dir;
    dir.WriteText("config", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(WriteAutostartEntry(dir.File("config/autostart/kiv.desktop"), "x\n", &error));
    // The message must name the folder that could not be made, so that a user can find the file
    // standing in its way.
    EXPECT_NE(error.find(dir.File("config/autostart")), std::string::npos) << error;
    if (geteuid() == 0) return;  // root writes into any folder
    fs::create_directories(dir.File("locked/autostart"));
    dir.WriteText("locked/autostart/kiv.desktop", "old\n");
    // Without write permission on the folder, names in it can be neither added nor removed, though
    // the files can still be reached. The old entry must survive the failed write whole.
    fs::permissions(dir.File("locked/autostart"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteAutostartEntry(dir.File("locked/autostart/kiv.desktop"), "new\n", &error));
    EXPECT_EQ(dir.ReadText("locked/autostart/kiv.desktop"), "old\n");
    bool existed = false;
    EXPECT_FALSE(RemoveAutostartEntry(dir.File("locked/autostart/kiv.desktop"), &existed, &error));
    // Deleting the folder's contents needs write permission again. The checks since the lock use
    // EXPECT, which carries on after a failure, so this line is still reached.
    fs::permissions(dir.File("locked/autostart"), fs::perms::owner_all);
}

TEST(ProgramPathTest, TheHelpFileIsBesideTheProgramElseInItsInstalledFilesFolder) {
    auto only = [](std::string present) { return [present](const std::string& file) { return file == present; }; };
    // The search looks for the name with .hlp added but returns it without the extension.
    EXPECT_EQ(HelpLookupFileName("/src/kiv/build/kiv", "../share/kiv", only("/src/kiv/build/kiv.hlp")),
              "/src/kiv/build/kiv");
    EXPECT_EQ(HelpLookupFileName("/usr/bin/kiv", "../share/kiv", only("/usr/share/kiv/kiv.hlp")), "/usr/share/kiv/kiv");
    // With no help file in either place the answer is still the installed folder's name, not an
    // empty one.
    EXPECT_EQ(HelpLookupFileName("/opt/kiv/bin/kiv", "../share/kiv", only("")), "/opt/kiv/share/kiv/kiv");
    // The desktop program, installed in a library folder, finds the same file.
    EXPECT_EQ(HelpLookupFileName("/usr/lib/x86_64-linux-gnu/kiv/kiv-desktop", "../../../share/kiv", only("")),
              "/usr/share/kiv/kiv-desktop");
    EXPECT_EQ(InstalledFilesFolder("/usr/local/bin/kiv", "../share/kiv"), "/usr/local/share/kiv");
}

}  // namespace
}  // namespace kiv
