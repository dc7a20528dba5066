// What the time logs read from and write to the profiles: the desktop's clock format,
// read afresh by every listing, and LastClientNumber at the close.
#include <gtest/gtest.h>

#include <string>

#include "../settings/fake_profile.h"
#include "timelog_fixture.h"

namespace kiv::testing {
namespace {

TEST(LogListing, ReadsTheDesktopsClockFormatEachTimeItOpens) {
    TimeLogRun run(
        "command 45\ndialog DLG_LOGLIST\n"
        "expect 302 line 0 \"09/14/93   1:05 PM  Log on   \"\n"
        "click 1\n"
        "desktop intl iTime \"1\"\n"
        "command 45\ndialog DLG_LOGLIST\n"
        "expect 302 line 0 \"09/14/93  1305      Log on   \"\n"
        "click 1\n"
        "desktop intl iTime \"0\"\n"
        "desktop intl sTime \".\"\n"
        "command 45\ndialog DLG_LOGLIST\n"
        "expect 302 line 0 \"09/14/93   1.05 PM  Log on   \"\n"
        "click 1\n"
        "close\n");
    run.Ini("");
    run.Write("kiv.cot", LogBytes({TimeLogRecord{}, Stamp(13, 5, ActionLogOn)}));
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
}

// The work log of the logged-on client is listed under its name; a client without any
// work yet has an empty list, without a total.
TEST(LogListing, AWorkLogThatDoesNotExistListsNothing) {
    TimeLogRun run("command 48\ndialog DLG_LOGLIST\nexpect caption \"Acme\"\nexpect 302 lines 0\nclick 1\nclose\n");
    run.Ini("LastClientNumber=1\n");
    run.Write("kiv.cli", ClientFileBytes({Client(1, "Acme")}));
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
}

TEST(LogListing, AFullListBoxSaysOutOfMemoryAndEndsTheListing) {
    TimeLogRun run(
        "listbox capacity 2\n"
        "command 45\n"
        "message \"Date Kiv\" \"Out Of Memory\" icon stop buttons ok\n"
        "answer ok\n"
        "close\n");
    run.Ini("");
    run.Write("kiv.cot", LogBytes({Stamp(8, 0, ActionLogOn), Stamp(9, 0, ActionLogOff), Stamp(10, 0, ActionLogOn)}));
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_TRUE(run.Saw("dialog DLG_LOGLIST closed 1"));
}

TEST(LastClient, AFailedSaveAtTheCloseIsSaid) {
    TimeLogRun run(
        "command 47\nclose\n"
        "message \"Date Kiv\" \"Problems Saving Client Logoff Data\" icon information buttons ok\n"
        "answer ok\n");
    FakeProfile profile;
    profile.Set("kiv", "Notice", "NoNotice");
    profile.Set("kiv", "Task", "Job");
    profile.Set("kiv", "LastClientNumber", "1");
    profile.FailWritesOf("LastClientNumber");
    run.app.kiv.platform.privateProfile = &profile;
    run.Write("kiv.cli", ClientFileBytes({Client(1, "Acme")}));
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_EQ(profile.Get("kiv", "LastClientNumber"), "1");
}

// LastClientNumber names the client to restore; anything that is not a live client's
// number restores none and writes nothing.
TEST(LastClient, OnlyALiveClientsNumberIsRestored) {
    struct Case {
        const char* value;
        bool restored;
    } cases[] = {{"1", true}, {" 1abc", true}, {"2", false}, {"3", false}, {"0", false}, {"-1", false}, {"", false}};
    for (const Case& c : cases) {
        TimeLogRun run("close\n");
        run.Ini(std::string("AutoClientLogoff=YouBetcha\nLastClientNumber=") + c.value + "\n");
        ClientRecord deleted;
        run.Write("kiv.cli", ClientFileBytes({Client(1, "Acme"), deleted}));
        run.Run();
        EXPECT_EQ(run.Exists("C1.clm"), c.restored) << '"' << c.value << '"';
        EXPECT_FALSE(run.Exists("C2.clm")) << '"' << c.value << '"';
    }
}

}  // namespace
}  // namespace kiv::testing
