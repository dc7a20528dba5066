// SIGTERM at logout ends a Kiv running on the desktop backend as the end of the session
// does: the computer and the client are logged off before it exits.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../support/temp_dir.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace kiv::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// One 10-byte time log record of 14 September 1993.
Bytes Record(int hour, int minute, int action) {
    // The year is stored low byte first: 0xC9, 0x07 is 0x07C9, or 1993. The action is at offset 8,
    // where LastAction looks for it; 1 is logged on and 2 logged off.
    return {static_cast<unsigned char>(minute),
            static_cast<unsigned char>(hour),
            0,
            0,
            0xC9,
            0x07,
            14,
            9,
            static_cast<unsigned char>(action),
            0};
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// kiv.cli: the header, then client 1, a company, live.
Bytes OneClient() {
    // Two slots of 123 bytes, so each field of the client lies at 123 plus its offset in the
    // record.
    Bytes file(2 * 123, 0);
    file[0] = '7';
    const std::string name = "Acme";
    std::copy(name.begin(), name.end(), file.begin() + 123);
    file[123 + 111] = 3;  // a company
    file[123 + 113] = 1;  // in use
    file[123 + 115] = 1;  // number 1
    return file;
}

// Looks at the last whole record and ignores a partial one after it: 25 bytes give index 20 - 2 =
// 18, the action of the second record. A log without a whole record gives -1.
int LastAction(const Bytes& log) { return log.size() < 10 ? -1 : log[log.size() / 10 * 10 - 2]; }

pid_t StartKiv(const TempDir& folder) {
    std::vector<std::string> settings = {
        "KIV_UI=qt",
        "KIV_INI=" + folder.File("kiv.ini"),
        "KIV_CLOCK=1993-09-14 08:00",
        "HOME=" + folder.File("home"),
        "KIV_DATA_DIR=" + folder.path().string(),
        "XDG_CONFIG_HOME=" + folder.File("config"),
        "QT_QPA_PLATFORM=offscreen",
    };
    for (char** variable = environ; *variable; ++variable) {
        std::string entry = *variable;
        std::string key = entry.substr(0, entry.find('='));
        // With one of these passed on, Kiv could follow a script or another desktop file and not
        // just wait for the signal.
        if (key == "KIV_SCRIPT" || key == "KIV_TRANSCRIPT" || key == "KIV_DESKTOP") continue;
        bool replaced = false;
        // The "=" belongs to the comparison, so that a variable whose name merely begins like one
        // of ours is still passed on.
        for (const std::string& own : settings) replaced = replaced || own.rfind(key + "=", 0) == 0;
        if (!replaced) settings.push_back(entry);
    }
    // The pointers are taken only now that settings is complete, since adding an entry could move
    // the strings. The null ends the list for execve.
    std::vector<char*> env;
    for (std::string& entry : settings) env.push_back(entry.data());
    env.push_back(nullptr);
    std::string program = std::string(KIV_BINARY_DIR) + "/kiv";
    pid_t pid = fork();
    // The child must not return into the test program, so each failure leaves through _exit, which
    // skips the parent's exit handlers.
    if (pid == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(127);
        char* argv[] = {program.data(), nullptr};
        execve(program.c_str(), argv, env.data());
        _exit(127);
    }
    return pid;
}

// The exit status once the process ended, or -1 after the time is up (it is then killed).
int WaitForExit(pid_t pid, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // Death by a signal gives 128 plus its number. A Kiv that SIGTERM simply killed gives 143
        // and cannot pass for a clean exit with 0.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The second waitpid collects the killed process, so none is left behind.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(SessionEnd, SigtermLogsTheComputerAndTheClientOffBeforeKivEnds) {
    TempDir folder;
    Bytes header(61, 0);
    header[0] = '7';
    header[47] = 0xFF, header[48] = 0xFF;
    Bytes events = header;
    folder.WriteBytes("kiv.d8a", events);
    folder.WriteBytes("kiv.sav", events);
    folder.WriteBytes("kiv.cli", OneClient());
    // Both logs end with a log-off, so a last action of 1 can only come from this start.
    folder.WriteBytes("kiv.cot", Join({Bytes(10, 0), Record(7, 0, 2)}));
    folder.WriteBytes("C1.clm", Join({Record(6, 0, 1), Record(7, 0, 2)}));
    folder.WriteText("kiv.ini",
                     "[kiv]\nNotice=NoNotice\nTask=Job\nComputerLog=YouBetcha\nAutoComputerLogoff=YouBetcha\n"
                     "AutoClientLogoff=YouBetcha\nLastClientNumber=1\n");

    pid_t pid = StartKiv(folder);
    ASSERT_GT(pid, 0);
    // Kiv is up once the start-up has logged the computer on.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The signal must not be sent earlier: before the start-up is done there is no log-on to
    // close.
    while (LastAction(folder.ReadBytes("kiv.cot")) != 1 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(LastAction(folder.ReadBytes("kiv.cot")), 1) << "Kiv did not start";
    EXPECT_EQ(LastAction(folder.ReadBytes("C1.clm")), 1);

    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(20)), 0);
    // Whole files are compared: the old records stay as they were, and exactly one log-on and one
    // log-off at 8:00 follow.
    EXPECT_EQ(folder.ReadBytes("kiv.cot"), Join({Bytes(10, 0), Record(7, 0, 2), Record(8, 0, 1), Record(8, 0, 2)}));
    EXPECT_EQ(folder.ReadBytes("C1.clm"), Join({Record(6, 0, 1), Record(7, 0, 2), Record(8, 0, 1), Record(8, 0, 2)}));
    EXPECT_NE(folder.ReadText("kiv.ini").find("LastClientNumber=1"), std::string::npos);
}

}  // namespace
}  // namespace kiv::testing
