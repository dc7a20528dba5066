// The computer log as the Job menu writes it, with the record files failing in every way
// a write can fail, and with another copy of Kiv writing to the log behind the menu.
#include <gtest/gtest.h>

#include <string>

#include "timelog_fixture.h"

namespace kiv::testing {
namespace {

const Bytes kLoggedOff = LogBytes({TimeLogRecord{}, Stamp(7, 0, ActionLogOn), Stamp(7, 30, ActionLogOff)});

struct WriteFault {
    const char* name;
    void (*set)(FaultyFiles& files);
};

class ComputerLogWriteFault : public ::testing::TestWithParam<WriteFault> {};

// The log-on is said to have failed, nothing reaches kiv.cot, and the window and the menu
// show the state the log holds.
TEST_P(ComputerLogWriteFault, SaysTheTimeWasNotLoggedAndShowsWhatTheLogHolds) {
    TimeLogRun run(
        "command 43\n"
        "message \"Date Kiv\" \"Your Time Was NOT Logged\" icon exclamation buttons ok\n"
        "answer ok\n"
        "screen\n"
        "menu\n"
        "close\n");
    run.Ini("ComputerLog=YouBetcha\n");
    run.Write("kiv.cot", kLoggedOff);
    GetParam().set(run.faulty);
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    // A short write may leave part of a record behind, which no reader takes for one.
    Bytes log = run.Read("kiv.cot");
    EXPECT_EQ(Bytes(log.begin(), log.begin() + 30), kLoggedOff);
    EXPECT_LT(log.size(), 40u);
    EXPECT_TRUE(run.Shows("Logged Off"));
    EXPECT_NE(run.app.kiv.timelog.ComputerState, ActionLogOn);
    EXPECT_TRUE(run.Saw("    43 \"Log On\""));  // offered again
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ComputerLogWriteFault,
                         ::testing::Values(WriteFault{"WriteFails", [](FaultyFiles& f) { f.FailOn(FileOp::Write); }},
                                           WriteFault{"ShortWrite", [](FaultyFiles& f) { f.ShortWrite(4); }},
                                           WriteFault{"DiskFull", [](FaultyFiles& f) { f.DiskFull(3); }},
                                           WriteFault{"NoLock", [](FaultyFiles& f) { f.FailOn(FileOp::LockFolder); }},
                                           WriteFault{"LogMissing", [](FaultyFiles& f) { f.FailOpen("kiv.cot"); }}),
                         [](const ::testing::TestParamInfo<WriteFault>& info) { return std::string(info.param.name); });

// A log that ends in a partial record gets the new one at the last record boundary.
TEST(ComputerLog, AppendingAfterAPartialRecordKeepsTheRecordsAligned) {
    TimeLogRun run("command 43\nclose\n");
    run.Ini("ComputerLog=YouBetcha\n");
    Bytes damaged = LogBytes({TimeLogRecord{}, Stamp(7, 30, ActionLogOff)});
    damaged.insert(damaged.end(), {1, 2, 3, 4, 5});
    run.Write("kiv.cot", damaged);
    EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
    Bytes expected(damaged.begin(), damaged.begin() + 20);
    Bytes logOn = LogBytes({Stamp(8, 0, ActionLogOn)});
    expected.insert(expected.end(), logOn.begin(), logOn.end());
    EXPECT_EQ(run.Read("kiv.cot"), expected);
}

// Delete Log replaces kiv.cot in one step; when that fails the old log is whole and the
// options stay as they were.
TEST(ComputerLog, AFailedDeleteLogLeavesTheLogAndTheOptions) {
    for (FileOp op : {FileOp::Replace, FileOp::Create, FileOp::Flush, FileOp::LockFolder}) {
        TimeLogRun run(
            "command 56\n"
            "message \"kiv\" \"If you continue, you will delete the computer log\" icon information buttons okcancel\n"
            "answer ok\n"
            "message \"Date Kiv\" \"Your Computer Log Was NOT Deleted\" icon exclamation buttons ok\n"
            "answer ok\n"
            "close\n");
        run.Ini("ComputerLog=YouBetcha\n");
        run.Write("kiv.cot", kLoggedOff);
        run.faulty.FailOn(op);
        EXPECT_EQ(run.Run(), 0) << run.app.Transcript();
        EXPECT_EQ(run.Read("kiv.cot"), kLoggedOff);
        EXPECT_FALSE(run.Exists("kiv.tmp"));
        EXPECT_EQ(run.app.kiv.settings.Options.ComputerLog, 1);
    }
}

// Another copy of Kiv writes a log-on at 8:45, after this one's menu last looked at the
// log: the first open of kiv.cot after that moment finds the record there.
class AnotherCopy : public FaultyFiles {
public:
    AnotherCopy(Files& inner, FakeClock& clock, TimeLogRecord record)
        : FaultyFiles(inner), inner_(inner), clock_(clock), record_(record) {}
    FileHandle Open(const std::string& name, OpenMode mode) override {
        LocalTime now = clock_.Now();
        if (!written_ && name == "kiv.cot" && now.hour * 60 + now.minute >= record_.hour * 60 + record_.minute) {
            written_ = true;
            AppendTimeLog(inner_, name, record_, false);
        }
        return FaultyFiles::Open(name, mode);
    }

private:
    Files& inner_;
    FakeClock& clock_;
    TimeLogRecord record_;
    bool written_ = false;
};

TEST(ComputerLog, ARepeatedActionIsWrittenOnlyWhenForced) {
    struct Case {
        int command;
        std::int16_t before;  // the state the menu saw
        std::int16_t behind;  // what the other copy wrote
        const char* question;
        const char* answer;
        bool written;
    } cases[] = {
        {43, ActionLogOff, ActionLogOn, "Computer is logged on. Force another log-on?", "yes", true},
        {43, ActionLogOff, ActionLogOn, "Computer is logged on. Force another log-on?", "no", false},
        {44, ActionLogOn, ActionLogOff, "Computer is logged off. Force another log-off?", "yes", true},
        {44, ActionLogOn, ActionLogOff, "Computer is logged off. Force another log-off?", "no", false},
    };
    for (const Case& c : cases) {
        TimeLogRun run("wait 1h\ncommand " + std::to_string(c.command) + "\nmessage \"Date Kiv\" \"" + c.question +
                       "\" icon question buttons yesno\nanswer " + c.answer + "\nmenu\nclose\n");
        run.Ini("ComputerLog=YouBetcha\n");
        Bytes log = LogBytes({TimeLogRecord{}, Stamp(7, 0, c.before)});
        run.Write("kiv.cot", log);
        AnotherCopy other(*run.app.files, run.app.session->clock(), Stamp(8, 45, c.behind));
        run.app.kiv.platform.files = &other;
        EXPECT_EQ(run.Run(), 0) << run.app.Transcript();

        Bytes expected = log;
        Bytes added = LogBytes({Stamp(8, 45, c.behind)});
        if (c.written) {
            Bytes ours = LogBytes({Stamp(9, 0, c.behind)});
            added.insert(added.end(), ours.begin(), ours.end());
        }
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(run.Read("kiv.cot"), expected) << c.command << " " << c.answer;
        EXPECT_EQ(run.app.kiv.timelog.ComputerState, c.behind);
    }
}

}  // namespace
}  // namespace kiv::testing
