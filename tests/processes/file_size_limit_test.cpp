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
#include "kiv_process.h"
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
    KivProcessOptions options;
    options.environment = ScriptedRun(dir, "script", "limit.kiv", "-");
    options.captureOutput = true;
    options.inChild = [] {
        rlimit limit{2 * kEventRecordSize, 2 * kEventRecordSize};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    KivProcess kiv(dir, options);
    int exit = kiv.Wait();
    ASSERT_EQ(kiv.Signal(), 0) << kiv.Output();
    EXPECT_EQ(exit, 0) << kiv.Output();
    std::vector<unsigned char> events = dir.ReadBytes("kiv.d8a");
    ASSERT_EQ(events.size(), 2 * kEventRecordSize);
    EventRecord stored;
    DecodeEvent(events.data() + kEventRecordSize, stored);
    EXPECT_EQ(stored.notice, "Fits");
}

}  // namespace
}  // namespace kiv::testing
