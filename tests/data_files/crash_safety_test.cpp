#include "events/event_commands.h"
#include "store/data_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/dying_files.h"
#include "data_files_fixture.h"
#include "app/data_file_setup.h"
#include "events/event_changes.h"
#include "events/events_state.h"
#include "platform/profile.h"
#include "settings/options.h"
#include "platform/clock.h"
#include "store/event_file.h"
#include "timelog/client_file.h"
#include "timelog/clients.h"
#include "timelog/computer_log.h"

namespace kiv::testing {
namespace {

// Runs the operation on a fresh program whose files die before their nth change to the
// disk; returns the child's exit code. The profile is dir's kiv.ini, written through the
// same dying files.
template <typename Operation>
int RunProgramDyingAt(const TempDir& dir, int dieBefore, Operation operation) {
    return RunDyingAt(dir, dieBefore, [&dir, &operation](Files& files) {
        std::unique_ptr<Profile> profile = MakeIniProfile(dir.File("kiv.ini"), files);
        FakeUi ui;
        Program kiv;
        kiv.platform.files = &files;
        kiv.platform.privateProfile = profile.get();
        kiv.platform.ui = &ui;
        kiv.app.InstanceHandle = 1;
        operation(kiv);
    });
}

// Kills the operation at every point in turn, from before its first change to the disk
// until it runs to its end, and checks the event file after each: it is always complete,
// the old one or the new one.
template <typename Operation>
void DieAtEveryStep(const TempDir& dir, const Bytes& before, const Bytes& after, Operation operation) {
    int lastExit = kDied;
    for (int step = 1; lastExit == kDied && step < 100; ++step) {
        SCOPED_TRACE("dies before change " + std::to_string(step));
        dir.WriteBytes("kiv.d8a", std::vector<unsigned char>(before.begin(), before.end()));
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("kiv.tmp", 0) == 0) std::filesystem::remove(entry.path());
        lastExit = RunProgramDyingAt(dir, step, operation);
        ASSERT_TRUE(lastExit == kDied || lastExit == kFinished) << lastExit;
        const Bytes found = dir.ReadBytes("kiv.d8a");
        EXPECT_TRUE(found == before || found == after) << found.size() << " bytes";
        if (lastExit == kFinished) {
            EXPECT_EQ(found, after);
        }
    }
    EXPECT_EQ(lastExit, kFinished);
}

TEST_F(DataFilesTest, CompressionNeverLosesTheEventsWhenTheProcessDies) {
    const Bytes before = Concat(
        {HeaderRecord(), InUse("a", 1), FreeRecord(2), InUse("c", 3), FreeRecord(4), InUse("e", 5)});
    const Bytes after = Concat({HeaderRecord(), InUse("a", 1), InUse("c", 3), InUse("e", 5)});
    DieAtEveryStep(dir, before, after, [](Program& kiv) { CompressEventFile(kiv, kNoWindow); });
}

TEST_F(DataFilesTest, ConversionNeverLosesTheEventsWhenTheProcessDies) {
    RecordBytes oldHeader = HeaderRecord("1");
    const Bytes before = Concat({oldHeader, InUse("a", 1), InUse("b", 2)}, 1);
    std::vector<RecordBytes> converted = {HeaderRecord(), InUse("a", 1), InUse("b", 2)};
    for (RecordBytes& e : converted) {
        e.category = 8;
        e.priority = 1;
    }
    const Bytes after = Concat(converted);
    DieAtEveryStep(dir, before, after, [](Program& kiv) { ConvertEventFile(kiv.files(), "kiv.d8a", 1); });
}

// The files a test looks at after each death, by name; a missing file is absent from the
// map.
using FolderState = std::map<std::string, Bytes>;

FolderState ReadState(const TempDir& dir, const std::vector<std::string>& names) {
    FolderState state;
    for (const std::string& name : names) {
        if (std::filesystem::exists(dir.File(name))) state[name] = dir.ReadBytes(name);
    }
    return state;
}

void WriteState(const TempDir& dir, const std::vector<std::string>& names, const FolderState& state) {
    for (const std::string& name : names) {
        std::filesystem::remove(dir.File(name));
        auto found = state.find(name);
        if (found != state.end())
            dir.WriteBytes(name, std::vector<unsigned char>(found->second.begin(), found->second.end()));
    }
}

// The same as DieAtEveryStep over several files: after every death the files must be in
// one of the states allowed (the last of them is the finished operation's), each file
// whole; a finished run must leave the last.
template <typename Operation>
void DieAtEveryStepOfFiles(const TempDir& dir, const std::vector<std::string>& names, const FolderState& before,
                           const std::vector<FolderState>& allowed, Operation operation) {
    int lastExit = kDied;
    for (int step = 1; lastExit == kDied && step < 200; ++step) {
        SCOPED_TRACE("dies before change " + std::to_string(step));
        WriteState(dir, names, before);
        lastExit = RunProgramDyingAt(dir, step, operation);
        ASSERT_TRUE(lastExit == kDied || lastExit == kFinished) << lastExit;
        const FolderState found = ReadState(dir, names);
        bool known = found == before || std::find(allowed.begin(), allowed.end(), found) != allowed.end();
        EXPECT_TRUE(known) << "an unexpected state of " << found.size() << " files";
        if (lastExit == kFinished) {
            EXPECT_EQ(found, allowed.back());
        }
    }
    EXPECT_EQ(lastExit, kFinished);
}

EventRecord RecordFrom(const RecordBytes& e) {
    Bytes b = e.Build(7);
    EventRecord r;
    DecodeEvent(b.data(), r);
    return r;
}

// Every change of an event as the user makes it: each dies before each of its changes to
// the disk, and the event file (and the old-event file) is then as before or as after.
TEST_F(DataFilesTest, EventChangesNeverLoseAnEventWhenTheProcessDies) {
    const std::vector<std::string> names = {"kiv.d8a", "kiv.sav"};
    const Bytes events = Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2), InUse("c", 3)});
    const Bytes saved = Concat({HeaderRecord(), InUse("old", 9)});
    const FolderState before = {{"kiv.d8a", events}, {"kiv.sav", saved}};
    const RecordBytes added = InUse("new", 2);
    const RecordBytes c = InUse("c", 3);
    RecordBytes edited = c;
    edited.notice = "c edited";
    struct Case {
        const char* name;
        std::vector<FolderState> allowed;
        std::function<void(Program&)> operation;
    } cases[] = {
        {"add into the free record",
         {{{"kiv.d8a", Concat({HeaderRecord(), InUse("a", 1), added, InUse("c", 3)})}, {"kiv.sav", saved}}},
         [&](Program& kiv) {
             kiv.store.CurrentEvent = RecordFrom(added);
             StoreAddedEvent(kiv, kNoWindow);
         }},
        {"add at the end",
         {{{"kiv.d8a", Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2), InUse("c", 3), added})}, {"kiv.sav", saved}}},
         [&](Program& kiv) {
             kiv.settings.Options.SaveEventOrder = 1;
             kiv.store.CurrentEvent = RecordFrom(added);
             StoreAddedEvent(kiv, kNoWindow);
         }},
        {"edit",
         {{{"kiv.d8a", Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2), edited})}, {"kiv.sav", saved}}},
         [&](Program& kiv) {
             kiv.store.CurrentEvent = RecordFrom(edited);
             StoreEditedEvent(kiv, kNoWindow, 3, RecordFrom(c));
         }},
        {"delete only",
         {{{"kiv.d8a", Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2), FreeRecord(3)})}, {"kiv.sav", saved}}},
         [&](Program& kiv) {
             kiv.events.DeleteChoice = DeleteChoiceDelete;
             kiv.store.CurrentEvent = RecordFrom(c);
             DeleteShownEvent(kiv, kNoWindow, 3, RecordFrom(c));
         }},
        // Between the copy and the freeing the event is in both files: kept twice, not lost.
        {"delete and save",
         {{{"kiv.d8a", events}, {"kiv.sav", Concat({HeaderRecord(), InUse("old", 9), c})}},
          {{"kiv.d8a", Concat({HeaderRecord(), InUse("a", 1), FreeRecord(2), FreeRecord(3)})},
           {"kiv.sav", Concat({HeaderRecord(), InUse("old", 9), c})}}},
         [&](Program& kiv) {
             kiv.events.DeleteChoice = DeleteChoiceSave;
             kiv.store.CurrentEvent = RecordFrom(c);
             DeleteShownEvent(kiv, kNoWindow, 3, RecordFrom(c));
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DieAtEveryStepOfFiles(dir, names, before, each.allowed, each.operation);
    }
}

// The writers of the time logs: the computer log, a client's work log (made by its first
// record), and the client file. Each dies before each of its changes; the files are then
// as before, or as the finished run leaves them.
TEST_F(DataFilesTest, TimeLogWritersNeverBreakTheirFilesWhenTheProcessDies) {
    const std::vector<std::string> names = {"kiv.cot", "kiv.cli", "C1.clm"};
    const Bytes computerLog(10, 0);
    Bytes clients(123, 0);
    clients[0] = '7';
    auto clock = [](Program& kiv) {
        static FakeClock fixed(LocalTime{1994, 6, 1, 9, 30, 0, 3});
        kiv.platform.clock = &fixed;
    };
    ClientRecord acme;
    acme.name = "Acme";
    acme.inUse = 1;
    acme.number = 1;
    const FolderState before = {{"kiv.cot", computerLog}, {"kiv.cli", clients}};
    // A work log made but killed before its first record is an empty log: whole, and
    // holding nothing that was confirmed.
    FolderState emptyLog = before;
    emptyLog["C1.clm"] = {};
    struct Case {
        const char* name;
        std::function<void(Program&)> operation;
        std::vector<FolderState> alsoAllowed;
    } cases[] = {
        {"computer log on", [&](Program& kiv) { clock(kiv), LogComputer(kiv, kNoWindow, ActionLogOn); }, {}},
        {"work log made", [&](Program& kiv) { clock(kiv), WriteClientLog(kiv, acme, ActionLogOn); }, {emptyLog}},
        {"new client",
         [&](Program& kiv) {
             kiv.timelog.CurrentClient = acme;
             auto lock = kiv.files().LockFolder();
             AppendClient(kiv);
         },
         {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        WriteState(dir, names, before);
        ASSERT_EQ(RunProgramDyingAt(dir, 0, each.operation), kFinished);
        std::vector<FolderState> allowed = each.alsoAllowed;
        allowed.push_back(ReadState(dir, names));
        ASSERT_NE(allowed.back(), before);
        DieAtEveryStepOfFiles(dir, names, before, allowed, each.operation);
    }
    // A second record of a work log that exists.
    const FolderState logged = {{"kiv.cot", computerLog}, {"kiv.cli", clients}, {"C1.clm", Bytes(10, 1)}};
    auto logOff = [&](Program& kiv) { clock(kiv), WriteClientLog(kiv, acme, ActionLogOff); };
    WriteState(dir, names, logged);
    ASSERT_EQ(RunProgramDyingAt(dir, 0, logOff), kFinished);
    DieAtEveryStepOfFiles(dir, names, logged, {ReadState(dir, names)}, logOff);
}

// A value of kiv.ini written by SaveOptions, as the file holds it after a death: every
// key either as it was or as saved, and the file's lines whole.
TEST_F(DataFilesTest, SavingTheOptionsNeverBreaksTheProfileWhenTheProcessDies) {
    const std::string before = "[kiv]\nNotice=NoNotice\nSearch=No\n";
    int lastExit = kDied;
    for (int step = 1; lastExit == kDied && step < 200; ++step) {
        SCOPED_TRACE("dies before change " + std::to_string(step));
        dir.WriteText("kiv.ini", before);
        lastExit = RunProgramDyingAt(dir, step, [](Program& kiv) {
            kiv.settings.Options.Notice = 1;
            kiv.settings.Options.Search = 1;
            SaveOptions(kiv, kNoWindow);
        });
        ASSERT_TRUE(lastExit == kDied || lastExit == kFinished) << lastExit;
        const std::string text = dir.ReadText("kiv.ini");
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.rfind("[kiv]\n", 0), 0u) << text;
        for (const char* key : {"Notice=", "Search="}) {
            std::size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << text;
            std::string value = text.substr(at + std::strlen(key), text.find('\n', at) - at - std::strlen(key));
            std::set<std::string> allowed = std::string(key) == "Notice="
                                              ? std::set<std::string>{"NoNotice", "HasNotice"}
                                              : std::set<std::string>{"No", "Yes"};
            EXPECT_EQ(allowed.count(value), 1u) << key << value;
        }
        if (lastExit == kFinished) {
            EXPECT_NE(text.find("Notice=HasNotice\n"), std::string::npos);
            EXPECT_NE(text.find("Search=Yes\n"), std::string::npos);
        }
    }
    EXPECT_EQ(lastExit, kFinished);
}

// A first start creates the event file and its companions, and the profile: after each
// death every file is there whole, or not there at all.
TEST_F(DataFilesTest, FirstStartLeavesEachFileWholeOrMissingWhenTheProcessDies) {
    const std::vector<std::string> names = {"kiv.d8a", "kiv.sav", "kiv.cli", "kiv.cot"};
    auto firstStart = [](Program& kiv) { PrepareDataFiles(kiv, kNoWindow); };
    ASSERT_EQ(RunProgramDyingAt(dir, 0, firstStart), kFinished);
    const FolderState finished = ReadState(dir, names);
    ASSERT_EQ(finished.size(), names.size());
    const std::string profile = dir.ReadText("kiv.ini");
    int lastExit = kDied;
    for (int step = 1; lastExit == kDied && step < 200; ++step) {
        SCOPED_TRACE("dies before change " + std::to_string(step));
        WriteState(dir, names, {});
        std::filesystem::remove(dir.File("kiv.ini"));
        lastExit = RunProgramDyingAt(dir, step, firstStart);
        ASSERT_TRUE(lastExit == kDied || lastExit == kFinished) << lastExit;
        for (const auto& [name, bytes] : ReadState(dir, names)) {
            EXPECT_EQ(bytes, finished.at(name)) << name;
        }
        // The first-run options: all of them, or none (the next start then asks again).
        if (std::filesystem::exists(dir.File("kiv.ini"))) {
            EXPECT_EQ(dir.ReadText("kiv.ini"), profile);
        }
    }
    EXPECT_EQ(lastExit, kFinished);
}

TEST_F(DataFilesTest, DyingBetweenTheWritingAndTheRenameKeepsTheOldFile) {
    const Bytes before = Concat({HeaderRecord(), FreeRecord(1), InUse("b", 2)});
    WriteFile("kiv.d8a", before);
    // Create, Write, Flush, Close of the temporary file; the fifth change is the rename.
    EXPECT_EQ(RunProgramDyingAt(dir, 5, [](Program& kiv) { CompressEventFile(kiv, kNoWindow); }), kDied);
    EXPECT_EQ(ReadFile("kiv.d8a"), before);
    // What was written lies complete beside it.
    std::vector<std::string> temporaries = TemporaryFiles();
    ASSERT_EQ(temporaries.size(), 1u);
    EXPECT_EQ(ReadFile(temporaries[0]), Concat({HeaderRecord(), InUse("b", 2)}));
}

TEST_F(DataFilesTest, FailedRenameKeepsTheOldFileAndReportsFailure) {
    const Bytes before = Concat({HeaderRecord(), FreeRecord(1), InUse("b", 2)});
    WriteFile("kiv.d8a", before);
    files.FailOn(FileOp::Replace);
    CompressEventFile(kiv, kNoWindow);
    EXPECT_EQ(ReadFile("kiv.d8a"), before);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    ASSERT_EQ(ui.messageBoxes.size(), 2u);
    EXPECT_EQ(ui.messageBoxes[1].text, "An Error Occurred\r\nYour Event File Was NOT Compressed");
}

}  // namespace
}  // namespace kiv::testing
