// The record files and the profile cannot be turned against their owner: every rewrite keeps
// the permissions of the file it replaces, new record files are private, and a symbolic
// link planted under a name Kiv writes is never followed out of the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data_files_fixture.h"
#include "events/event_commands.h"
#include "platform/profile.h"
#include "store/data_files.h"
#include "ticklers/tickler_file.h"
#include "timelog/computer_log.h"

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

Bytes Tickler(const std::string& text, std::uint8_t weekday) {
    Bytes record(33, 0);
    std::copy(text.begin(), text.end(), record.begin());
    record[31] = weekday;
    return record;
}

class FileModesTest : public DataFilesTest {
protected:
    // The files each rewrite replaces, as a user's folder holds them.
    void WriteFolder() {
        WriteFile("kiv.d8a", Concat({HeaderRecord(), FreeRecord(1), InUse("kept", 2)}));
        WriteFile("kiv.sav", Concat({HeaderRecord()}));
        Bytes ticklers = Tickler("one", 1), two = Tickler("two", 2);
        ticklers.insert(ticklers.end(), two.begin(), two.end());
        WriteFile("kiv.tic", ticklers);
        Bytes log(20, 0);
        std::fill(log.begin() + 10, log.end(), 7);  // the header and one logged time
        WriteFile("kiv.cot", log);
        dir.WriteText("kiv.ini", "[kiv]\nTask=Kiv\n");
    }
};

struct Rewrite {
    const char* name;
    const char* file;
    std::function<bool(Program& kiv, const std::string& folder)> run;
};

const Rewrite kRewrites[] = {
    {"compression", "kiv.d8a",
     [](Program& kiv, const std::string&) {
         CompressEventFile(kiv, kNoWindow);
         return true;
     }},
    {"tickler delete", "kiv.tic", [](Program& kiv, const std::string&) { return DeleteTickler(kiv, 0); }},
    {"profile save", "kiv.ini",
     [](Program&, const std::string& folder) {
         return MakeIniProfile(folder + "/kiv.ini")->WriteString("kiv", "Task", "Job");
     }},
    {"delete log", "kiv.cot", [](Program& kiv, const std::string&) { return ReplaceWithNewComputerLog(kiv); }},
};

TEST_F(FileModesTest, EveryRewriteKeepsTheModeOfTheFileItReplaces) {
    for (unsigned mode : {0600u, 0640u, 0644u}) {
        for (const Rewrite& rewrite : kRewrites) {
            SCOPED_TRACE(std::string(rewrite.name) + " of a file of mode 0" + std::to_string(mode / 64) +
                         std::to_string(mode / 8 % 8) + std::to_string(mode % 8));
            WriteFolder();
            ASSERT_EQ(chmod(dir.File(rewrite.file).c_str(), mode), 0);
            const auto before = dir.ReadBytes(rewrite.file);
            ASSERT_TRUE(rewrite.run(kiv, dir.path().string()));
            EXPECT_NE(dir.ReadBytes(rewrite.file), before) << "the file was not rewritten";
            EXPECT_EQ(ModeOf(dir.File(rewrite.file)), mode);
            EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
        }
    }
}

TEST_F(FileModesTest, NewRecordFilesArePrivateWhateverTheUmask) {
    mode_t old = umask(0);
    ASSERT_TRUE(CreateEventFile(files));
    CreateCompanionFiles(files);
    umask(old);
    for (const char* name : {"kiv.d8a", "kiv.sav", "kiv.cli", "kiv.cot"})
        EXPECT_EQ(ModeOf(dir.File(name)), 0600u) << name;
}

// A link under a name of Kiv's pointing out of the folder: the file it points to is never
// written, made or replaced, and the link never becomes a record file.
TEST_F(FileModesTest, ALinkPlantedUnderAnyNameKivWritesIsNeverFollowed) {
    TempDir outside;
    const std::string victim = outside.File("victim"), absent = outside.File("absent");
    const std::string profileTemporary = "kiv.ini." + std::to_string(getpid()) + ".tmp";
    for (const std::string& planted : {std::string(kTempFileName), profileTemporary, std::string(kFolderLockName)}) {
        for (const std::string& target : {victim, absent}) {
            SCOPED_TRACE(planted + " -> " + target);
            for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
            fs::remove(victim);
            outside.WriteText("victim", "the owner's file");
            WriteFolder();
            fs::remove(dir.File("kiv.sav"));
            fs::create_symlink(target, dir.File(planted));

            // The first start's companion file, compression, a tickler and the profile.
            if (std::unique_ptr<FolderLock> lock = files.LockFolder()) CreateCompanionFiles(files);
            CompressEventFile(kiv, kNoWindow);
            DeleteTickler(kiv, 0);
            MakeIniProfile(dir.File("kiv.ini"))->WriteString("kiv", "Task", "Job");

            EXPECT_EQ(outside.ReadText("victim"), "the owner's file");
            EXPECT_FALSE(fs::exists(absent));
            EXPECT_TRUE(fs::is_symlink(dir.File(planted)));
            for (const char* name : {"kiv.d8a", "kiv.sav", "kiv.tic", "kiv.ini"})
                if (fs::exists(dir.File(name))) {
                    EXPECT_FALSE(fs::is_symlink(dir.File(name))) << name;
                }
        }
    }
}

}  // namespace
}  // namespace kiv::testing
