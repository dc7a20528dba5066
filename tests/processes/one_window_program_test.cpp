// One running window program per data folder, as real processes on the script backend: a
// later start hands over to the copy that runs and ends at once, logging nothing; a copy
// that was killed never keeps the next start from running; other data folders are not
// affected.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_dir.h"
#include "kiv_process.h"
#include "store/event_record.h"
#include "timelog/time_log_record.h"
#include "timelog/timelog_state.h"

namespace kiv::testing {
namespace {

// Minimized, no "nothing found" messages, the computer logged on at every start and off at
// every end.
constexpr const char* kOptions =
    "[kiv]\nDisplay=Minimized\nNotice=NoNotice\nComputerLog=YouBetcha\nAutoComputerLogoff=YouBetcha\n";

std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A data folder of its own, with an empty event file and a computer log that ends logged off.
std::string MakeFolder(const TempDir& dir, const std::string& name) {
    std::filesystem::create_directory(dir.File(name));
    std::vector<unsigned char> header(kEventRecordSize, 0);
    header[0] = '7';
    header[47] = header[48] = 0xFF;
    dir.WriteBytes(name + "/kiv.d8a", header);
    TimeLogRecord off{0, 17, 0, 1993, 13, 9, ActionLogOff};
    TimeLogBytes bytes = EncodeTimeLog(off);
    dir.WriteBytes(name + "/kiv.cot", {bytes.begin(), bytes.end()});
    return dir.File(name);
}

// The actions of a folder's computer log, in order.
std::vector<int> LogActions(const TempDir& dir, const std::string& folder) {
    std::vector<unsigned char> bytes = dir.ReadBytes(folder + "/kiv.cot");
    std::vector<int> actions;
    for (std::size_t at = 0; at + kTimeLogRecordSize <= bytes.size(); at += kTimeLogRecordSize)
        actions.push_back(DecodeTimeLog(bytes.data() + at).action);
    return actions;
}

// A start of the window program on a folder, following its script.
class Start {
public:
    Start(const TempDir& dir, const std::string& folder, const std::string& name, const std::string& script)
        : transcript_(dir.File(name + ".txt")), process_(dir, Options(dir, folder, name, script)) {}

    int Wait() { return process_.Wait(); }
    void Kill() { process_.Kill(); }
    std::vector<std::string> Lines() const { return LinesOf(transcript_); }
    bool Wrote() const { return std::filesystem::exists(transcript_); }

    // Waits until the transcript holds the line (the start-up is done); false after 20 s.
    bool AwaitLine(const std::string& line) const {
        for (int tries = 0; tries < 400; ++tries) {
            if (Holds(Lines(), line)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    static KivProcessOptions Options(const TempDir& dir, const std::string& folder, const std::string& name,
                                     const std::string& script) {
        dir.WriteText(name + ".kiv", script);
        KivProcessOptions options;
        options.environment = ScriptedRun(dir, "script", dir.File(name + ".kiv"), dir.File(name + ".txt"));
        options.arguments = {"--data-dir=" + folder};
        options.runtimeDir = dir.File("runtime");
        return options;
    }

    std::string transcript_;
    KivProcess process_;
};

const std::string kMinimized = "window \"Date Kiv\" minimized";
const std::string kNormal = "window \"Date Kiv\" normal";

TEST(OneWindowProgram, ALaterStartHandsOverAndTheFirstShowsItsWindow) {
    TempDir dir;
    dir.WriteText("kiv.ini", kOptions);
    std::string folder = MakeFolder(dir, "data");
    Start first(dir, folder, "first", "handover 20s\nclose\n");
    ASSERT_TRUE(first.AwaitLine(kMinimized));
    Start second(dir, folder, "second", "close\n");
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_FALSE(second.Wrote());  // no check, no window, no transcript
    EXPECT_EQ(first.Wait(), 0);
    std::vector<std::string> lines = first.Lines();
    auto minimized = std::find(lines.begin(), lines.end(), kMinimized);
    EXPECT_NE(std::find(minimized, lines.end(), kNormal), lines.end());
    EXPECT_EQ(lines.back(), "exit 0");
    // The first copy's log-on and log-off, after the old log-off: none of the later start.
    EXPECT_EQ(LogActions(dir, "data"), (std::vector<int>{ActionLogOff, ActionLogOn, ActionLogOff}));
}

TEST(OneWindowProgram, AKilledFirstCopyLetsTheNextStartRun) {
    TempDir dir;
    dir.WriteText("kiv.ini", kOptions);
    std::string folder = MakeFolder(dir, "data");
    Start killed(dir, folder, "killed", "handover 20s\nclose\n");
    ASSERT_TRUE(killed.AwaitLine(kMinimized));
    killed.Kill();
    killed.Wait();
    Start next(dir, folder, "next", "close\n");
    EXPECT_EQ(next.Wait(), 0);
    std::vector<std::string> lines = next.Lines();
    EXPECT_TRUE(Holds(lines, kMinimized));
    EXPECT_EQ(lines.back(), "exit 0");
}

TEST(OneWindowProgram, OtherDataFoldersRunSideBySide) {
    TempDir dir;
    dir.WriteText("kiv.ini", kOptions);
    std::string a = MakeFolder(dir, "a"), b = MakeFolder(dir, "b");
    Start first(dir, a, "first", "handover 20s\nclose\n");
    ASSERT_TRUE(first.AwaitLine(kMinimized));
    Start other(dir, b, "other", "close\n");
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_TRUE(Holds(other.Lines(), kMinimized));
    EXPECT_EQ(LogActions(dir, "b"), (std::vector<int>{ActionLogOff, ActionLogOn, ActionLogOff}));
    Start again(dir, a, "again", "close\n");  // ends the first
    EXPECT_EQ(again.Wait(), 0);
    EXPECT_EQ(first.Wait(), 0);
}

}  // namespace
}  // namespace kiv::testing
