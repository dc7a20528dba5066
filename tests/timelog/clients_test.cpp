// Clients and their work logs when the files refuse a write: nothing the user logged or
// typed is lost without a word, and the window shows what the files hold.
#include <gtest/gtest.h>

#include <string>

#include "timelog_fixture.h"

namespace kiv::testing {
namespace {

const std::string kNotLogged = "message \"Date Kiv\" \"Your Time Was NOT Logged\" icon exclamation buttons ok\n";
const std::string kNotSaved = "message \"Date Kiv\" \"Your Client Was NOT Saved\" icon exclamation buttons ok\n";
const std::string kNotDeleted = "message \"Date Kiv\" \"Your Client Was NOT Deleted\" icon exclamation buttons ok\n";

const Bytes kClients = ClientFileBytes({Client(1, "Acme"), Client(2, "Globex")});
const Bytes kAcmeLog = LogBytes({Stamp(7, 0, ActionLogOn)});

// Client 1, Acme, logged on since the last run, its work log holding the log-on.
void AcmeLoggedOn(TimeLogRun& run) {
    run.Ini("LastClientNumber=1\n");
    run.Write("kiv.cli", kClients);
    run.Write("C1.clm", kAcmeLog);
}

struct Fault {
    const char* name;
    void (*set)(FaultyFiles& files);
};
const Fault kWriteFails{"WriteFails", [](FaultyFiles& f) { f.FailOn(FileOp::Write); }};
const Fault kNoLock{"NoLock", [](FaultyFiles& f) { f.FailOn(FileOp::LockFolder); }};

std::string FaultName(const ::testing::TestParamInfo<Fault>& info) { return info.param.name; }

class ClientWriteFault : public ::testing::TestWithParam<Fault> {};

// A failed log-on leaves no client logged on.
TEST_P(ClientWriteFault, LogOnThatIsNotWrittenLogsNoClientOn) {
    TimeLogRun run("command 46\ndialog DLG_LISTJOB\nselect 302 0\nclick 1\n" + kNotLogged +
                   "answer ok\nscreen\nmenu\nclose\n");
    run.Ini("");
    run.Write("kiv.cli", kClients);
    GetParam().set(run.faulty);
    run.faulty.FailCreate("C1.clm");
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_EQ(run.app.kiv.timelog.ClientLoggedOn, 0);
    EXPECT_FALSE(run.Shows("Acme"));
    EXPECT_TRUE(run.Saw("    46 \"Log On...\""));
    EXPECT_FALSE(run.Exists("C1.clm"));
    EXPECT_EQ(run.app.ini->GetString("kiv", "LastClientNumber", "none", 30), "none");
}

// A failed log-off leaves the client logged on, by name, and carried to the next run.
TEST_P(ClientWriteFault, LogOffThatIsNotWrittenKeepsTheClientLoggedOn) {
    TimeLogRun run("command 47\n" + kNotLogged + "answer ok\nscreen\nclose\n");
    AcmeLoggedOn(run);
    GetParam().set(run.faulty);
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_TRUE(run.Shows("Acme"));
    EXPECT_EQ(run.Read("C1.clm"), kAcmeLog);
    EXPECT_EQ(run.app.ini->GetString("kiv", "LastClientNumber", "", 30), "1");
}

TEST_P(ClientWriteFault, NewClientThatIsNotWrittenIsSaidAndCreateStops) {
    TimeLogRun run(
        "command 49\ndialog DLG_JOBTYPE\nclick 701\nclick 1\n"
        "dialog DLG_COMPANYJOB\ntype 801 \"Wile E. Coyote\"\nclick 1\n" +
        kNotSaved + "answer ok\nclose\n");
    run.Ini("");
    run.Write("kiv.cli", kClients);
    GetParam().set(run.faulty);
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_EQ(run.Read("kiv.cli"), kClients);
}

TEST_P(ClientWriteFault, EditThatIsNotWrittenKeepsTheClientAsItWas) {
    TimeLogRun run("command 50\ndialog DLG_COMPANYJOB\ntype 801 \"Initech\"\nclick 1\n" + kNotSaved +
                   "answer ok\nscreen\nclose\n");
    AcmeLoggedOn(run);
    GetParam().set(run.faulty);
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_EQ(run.Read("kiv.cli"), kClients);
    EXPECT_TRUE(run.Shows("Acme"));
    EXPECT_EQ(run.app.kiv.timelog.LoggedOnClient.name, "Acme");
}

// The work log stays until the blanked record is in kiv.cli.
TEST_P(ClientWriteFault, DeletionThatIsNotWrittenKeepsTheClientAndItsLog) {
    TimeLogRun run("command 51\ndialog DLG_LISTJOB\nselect 302 0\nclick 1\ndialog DLG_COMPANYJOB\nclick 1\n" +
                   kNotDeleted + "answer ok\nclose\n");
    run.Ini("");
    run.Write("kiv.cli", kClients);
    run.Write("C1.clm", kAcmeLog);
    GetParam().set(run.faulty);
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_EQ(run.Read("kiv.cli"), kClients);
    EXPECT_EQ(run.Read("C1.clm"), kAcmeLog);
}

// With Auto Work Log Off: a log-on at the start that cannot be written logs no client on;
// a log-off at the close that cannot be written is said, and the client is kept for the
// next start.
TEST_P(ClientWriteFault, AutoLogOnAtTheStartThatIsNotWrittenLogsNoClientOn) {
    TimeLogRun run(kNotLogged + "answer ok\nmenu\nclose\n");
    AcmeLoggedOn(run);
    run.Ini("AutoClientLogoff=YouBetcha\nLastClientNumber=1\n");
    run.Write("C1.clm", LogBytes({Stamp(7, 0, ActionLogOn), Stamp(7, 30, ActionLogOff)}));
    GetParam().set(run.faulty);
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_TRUE(run.Saw("    46 \"Log On...\""));
    EXPECT_EQ(run.Read("C1.clm"), LogBytes({Stamp(7, 0, ActionLogOn), Stamp(7, 30, ActionLogOff)}));
    EXPECT_EQ(run.app.ini->GetString("kiv", "LastClientNumber", "", 30), "0");
}

INSTANTIATE_TEST_SUITE_P(WriteOrLock, ClientWriteFault, ::testing::Values(kWriteFails, kNoLock), FaultName);

TEST(Clients, AutoLogOffAtTheCloseThatIsNotWrittenIsSaid) {
    // The start's log-on is the first write and takes the first lock: the second of each
    // is the close's log-off.
    for (FileOp op : {FileOp::Write, FileOp::LockFolder}) {
        TimeLogRun run("close\n" + kNotLogged + "answer ok\n");
        AcmeLoggedOn(run);
        run.Ini("AutoClientLogoff=YouBetcha\nLastClientNumber=1\n");
        run.Write("C1.clm", LogBytes({Stamp(7, 0, ActionLogOff)}));
        run.Write("kiv.cot", LogBytes({TimeLogRecord{}}));
        run.faulty.FailOn(op, 2);
        EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
        EXPECT_EQ(run.Read("C1.clm"), LogBytes({Stamp(7, 0, ActionLogOff), Stamp(8, 0, ActionLogOn)}));
        EXPECT_EQ(run.app.ini->GetString("kiv", "LastClientNumber", "", 30), "1");
    }
}

TEST(Clients, DeletionBlanksTheRecordInPlaceAndThenRemovesTheLog) {
    TimeLogRun run(
        "command 51\ndialog DLG_LISTJOB\nselect 302 0\nclick 1\ndialog DLG_COMPANYJOB\n"
        "expect caption \"Delete Company\"\nexpect 801 disabled\nexpect 1 \"Delete\"\nclick 1\nclose\n");
    run.Ini("");
    run.Write("kiv.cli", kClients);
    run.Write("C1.clm", kAcmeLog);
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    Bytes expected = ClientFileBytes({ClientRecord{}, Client(2, "Globex")});
    EXPECT_EQ(run.Read("kiv.cli"), expected);
    EXPECT_FALSE(run.Exists("C1.clm"));
}

// Another copy of Kiv changed the client while its dialog was open: the older edit does
// not overwrite the newer record.
TEST(Clients, AnEditDoesNotOverwriteAClientChangedMeanwhile) {
    TimeLogRun run("command 50\ndialog DLG_COMPANYJOB\ntype 801 \"Initech\"\nclick 1\n" + kNotSaved +
                   "answer ok\nclose\n");
    AcmeLoggedOn(run);
    // Every data file is there, so the start takes no lock: the first lock is the edit's.
    run.Write("kiv.cot", Bytes(10, 0));
    Bytes changed = ClientFileBytes({Client(1, "Acme Corporation"), Client(2, "Globex")});
    struct ChangingFiles : FaultyFiles {
        ChangingFiles(Files& inner, TempDir& dir, Bytes bytes)
            : FaultyFiles(inner), dir(dir), bytes(std::move(bytes)) {}
        std::unique_ptr<FolderLock> LockFolder() override {
            dir.WriteBytes("kiv.cli", std::vector<unsigned char>(bytes.begin(), bytes.end()));
            return FaultyFiles::LockFolder();
        }
        TempDir& dir;
        Bytes bytes;
    } files(*run.app.files, run.app.dir, changed);
    run.app.kiv.platform.files = &files;
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    EXPECT_EQ(run.Read("kiv.cli"), changed);
}

}  // namespace
}  // namespace kiv::testing
