// Kiv under a file-size limit (ulimit -f): a write past it fails and is reported; the
// limit's signal never ends Kiv.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "store/event_record.h"

namespace kiv::testing {
namespace {

TEST(FileSizeLimit, AnEventPastTheLimitIsReportedNotSaved) {
    TempDir dir;
    EventRecord header;
    ClearEvent(header);
    header.notice = "7";
    EventBytes h = EncodeEvent(header);
    dir.WriteBytes("kiv.d8a", {h.begin(), h.end()});
    dir.WriteBytes("kiv.sav", {h.begin(), h.end()});
    dir.WriteText("kiv.ini", "[kiv]\nNotice=NoNotice\n");
    auto event = [](const std::string& notice) {
        return "dialog DLG_EDITDATE\ntype 113 \"" + notice +
               "\"\nclick 1\ndialog DLG_CATAGORY\nclick 1\ndialog DLG_PRIORITY\nclick 1\n";
    };
    // The header and one event fit; the second event would pass the limit.
    dir.WriteText("limit.kiv", "command 1\n" + event("Fits") + event("Too much") +
                                   "message \"Date Kiv\" \"Your Event Was NOT Saved\" icon exclamation\n"
                                   "answer ok\ndialog DLG_EDITDATE\nclick 2\nclose\n");
    // The transcript goes to a pipe, which the limit does not apply to.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    if (child == 0) {
        rlimit limit{2 * kEventRecordSize, 2 * kEventRecordSize};
        setrlimit(RLIMIT_FSIZE, &limit);
        dup2(out[1], 1);
        close(out[0]);
        if (chdir(dir.path().c_str()) != 0) _exit(127);
        std::string program = std::string(KIV_BINARY_DIR) + "/kiv";
        std::vector<std::string> environment = {"KIV_UI=script", "KIV_SCRIPT=limit.kiv", "KIV_INI=" + dir.File("kiv.ini"),
                                                "KIV_CLOCK=1993-09-14 08:00", "HOME=" + dir.path().string(),
                                                "XDG_CONFIG_HOME=" + dir.File("config")};
        std::vector<char*> env;
        for (std::string& e : environment) env.push_back(e.data());
        env.push_back(nullptr);
        char* argv[] = {program.data(), nullptr};
        execve(program.c_str(), argv, env.data());
        _exit(127);
    }
    close(out[1]);
    std::string transcript;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) transcript.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << transcript;
    EXPECT_EQ(WEXITSTATUS(status), 0) << transcript;
    std::vector<unsigned char> events = dir.ReadBytes("kiv.d8a");
    ASSERT_EQ(events.size(), 2 * kEventRecordSize);
    EventRecord stored;
    DecodeEvent(events.data() + kEventRecordSize, stored);
    EXPECT_EQ(stored.notice, "Fits");
}

}  // namespace
}  // namespace kiv::testing
