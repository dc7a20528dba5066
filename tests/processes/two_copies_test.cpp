// Two real copies of Kiv at once on one data folder, each played by its own script on the
// script backend, again and again: whatever either copy confirmed is in the event file
// exactly once afterwards, nothing else was written over, and every change that was not
// made was said.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "kiv_process.h"
#include "store/event_record.h"

namespace kiv::testing {
namespace {

constexpr int kTrials = 20;

const std::string kBusyText = "Another Copy Of Kiv Is Using Your Data Files";
const std::string kChangedText = "This Event Was Changed By Another Copy Of Kiv";

// One copy of Kiv running its script in the folder.
class Copy {
public:
    Copy(const TempDir& dir, const std::string& name, const std::string& script, int delayMicroseconds = 0)
        : transcript_(dir.File(name + ".txt")), process_(dir, Options(dir, name, script, delayMicroseconds)) {}

    // Waits for the copy to end; its exit code (70 when its script stopped), -1 when it
    // did not exit.
    int Wait() { return process_.Wait(); }
    void Kill() { process_.Kill(); }

    std::vector<std::string> Lines() const {
        std::ifstream in(transcript_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    static KivProcessOptions Options(const TempDir& dir, const std::string& name, const std::string& script,
                                     int delayMicroseconds) {
        dir.WriteText(name + ".kiv", script);
        KivProcessOptions options;
        options.environment = ScriptedRun(dir, "script", dir.File(name + ".kiv"), dir.File(name + ".txt"));
        options.delayMicroseconds = delayMicroseconds;
        // A runtime folder each, as two sessions sharing one data folder have: on one
        // runtime folder a later start would hand over to the first instead of running.
        options.runtimeDir = dir.File(name + "-runtime");
        return options;
    }

    std::string transcript_;
    KivProcess process_;
};

// What came of each change the user confirmed, in order: "" when it was made, else the
// text of the message box that came next. A change is confirmed by the closing line of
// its dialog; the next line of the transcript that belongs to no dialog's listing is
// what the user saw next.
std::vector<std::string> Outcomes(const std::vector<std::string>& lines, const std::string& confirmed) {
    std::vector<std::string> outcomes;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at] != confirmed) continue;
        std::size_t next = at + 1;
        while (next < lines.size() &&
               (lines[next].rfind("  ", 0) == 0 ||
                (lines[next].rfind("dialog DLG_", 0) == 0 && lines[next].find(" closed ") != std::string::npos)))
            ++next;
        std::string outcome;
        if (next < lines.size() && lines[next].rfind("message ", 0) == 0) outcome = lines[next];
        outcomes.push_back(outcome);
    }
    return outcomes;
}

bool SaysOneOf(const std::string& message, const std::vector<std::string>& texts) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return message.find(t) != std::string::npos; });
}

// The notices of the events in use, with how many records hold each.
std::map<std::string, int> NoticesInFile(const TempDir& dir) {
    std::vector<unsigned char> bytes = dir.ReadBytes("kiv.d8a");
    std::map<std::string, int> notices;
    EXPECT_EQ(bytes.size() % kEventRecordSize, 0u);
    for (std::size_t at = kEventRecordSize; at + kEventRecordSize <= bytes.size(); at += kEventRecordSize) {
        EventRecord record;
        DecodeEvent(bytes.data() + at, record);
        if (record.inUse != 0) ++notices[record.notice];
    }
    return notices;
}

// An event file of the current format: its header, then the events named, each followed
// by a free record when `gaps` is set (so that a compression moves every event).
void WriteEventFile(const TempDir& dir, const std::vector<std::string>& notices, bool gaps) {
    std::vector<unsigned char> bytes;
    auto add = [&](const EventRecord& r) {
        EventBytes b = EncodeEvent(r);
        bytes.insert(bytes.end(), b.begin(), b.end());
    };
    EventRecord header;
    ClearEvent(header);
    header.notice = "7";
    add(header);
    std::int32_t n = 0;
    for (const std::string& notice : notices) {
        EventRecord e;
        e.notice = notice;
        e.inUse = 1;
        e.month = 6;
        e.day = 1;
        e.category = 8;
        e.priority = 1;
        e.recordNumber = ++n;
        add(e);
        if (gaps) {
            EventRecord free;
            ClearEvent(free);
            free.recordNumber = ++n;
            add(free);
        }
    }
    dir.WriteBytes("kiv.d8a", bytes);
    EventBytes h = EncodeEvent(header);
    dir.WriteBytes("kiv.sav", {h.begin(), h.end()});
}

void WriteProfile(const TempDir& dir, bool saveEventOrder) {
    dir.WriteText("kiv.ini",
                  std::string("[kiv]\nNotice=NoNotice\nSaveEventOrder=") + (saveEventOrder ? "Yes" : "No") + "\n");
}

std::string EventSteps(const std::string& notice) {
    return "dialog DLG_EDITDATE\ntype 113 \"" + notice +
           "\"\ntype 110 \"6\"\ntype 114 \"1\"\nclick 1\ndialog DLG_CATAGORY\nclick 1\ndialog DLG_PRIORITY\nclick 1\n";
}

// Adds the events named, one after another, then closes Kiv.
std::string AddScript(const std::vector<std::string>& notices) {
    std::string script = "command 1\n";
    for (const std::string& notice : notices) script += EventSteps(notice);
    return script + "dialog DLG_EDITDATE\nclick 2\nclose\n";
}

std::vector<std::string> Names(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// The tally of all trials of one kind, for the test's log.
struct Tally {
    int trials = 0;
    int confirmed = 0;
    int refused = 0;
    void Print(const char* what) const {
        std::printf("%s: %d trials, %d changes confirmed, %d refused and said\n", what, trials, confirmed, refused);
    }
};

// Checks each confirmed change of one copy, adds what it made to `made`; every change
// not made must have said one of the texts.
void CollectOutcomes(const std::vector<std::string>& outcomes, const std::vector<std::string>& names,
                     const std::vector<std::string>& refusalTexts, std::map<std::string, int>& made, Tally& tally) {
    ASSERT_LE(outcomes.size(), names.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].empty()) {
            ++made[names[i]];
            ++tally.confirmed;
        } else {
            EXPECT_TRUE(SaysOneOf(outcomes[i], refusalTexts)) << outcomes[i];
            ++tally.refused;
        }
    }
}

TEST(TwoCopies, BothAddingLoseNothing) {
    Tally tally;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempDir dir;
        WriteEventFile(dir, {}, false);
        // Half the trials append (the entry order is kept), half fill the first free record.
        WriteProfile(dir, trial % 2 == 1);
        const std::vector<std::string> a = Names("A", 50), b = Names("B", 50);
        Copy first(dir, "a", AddScript(a));
        Copy second(dir, "b", AddScript(b));
        int firstExit = first.Wait(), secondExit = second.Wait();
        EXPECT_TRUE(firstExit == 0 || firstExit == 70) << firstExit;
        EXPECT_TRUE(secondExit == 0 || secondExit == 70) << secondExit;
        std::map<std::string, int> made;
        CollectOutcomes(Outcomes(first.Lines(), "dialog DLG_EDITDATE closed 1"), a, {kBusyText}, made, tally);
        CollectOutcomes(Outcomes(second.Lines(), "dialog DLG_EDITDATE closed 1"), b, {kBusyText}, made, tally);
        EXPECT_EQ(NoticesInFile(dir), made);
        ++tally.trials;
    }
    tally.Print("both adding");
}

// Compresses the event file `times` times, then closes Kiv.
std::string CompressScript(int times) {
    std::string script;
    for (int i = 0; i < times; ++i)
        script +=
            "command 33\nmessage \"Date Kiv\" \"Compress Event File\"\nanswer ok\n"
            "message \"Date Kiv\" \"Your Event File Was Compressed\"\nanswer ok\n";
    return script + "close\n";
}

// How many compressions the transcript confirms.
int Compressions(const std::vector<std::string>& lines) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("message \"Date Kiv\" \"Your Event File Was Compressed\"", 0) == 0;
    }));
}

// A refusal that stopped a copy's script is the last message it saw.
void ExpectStopsOnlyAtASaidRefusal(int exit, const std::vector<std::string>& lines, Tally& tally) {
    EXPECT_TRUE(exit == 0 || exit == 70) << exit;
    if (exit != 70) return;
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("found the message box"), std::string::npos) << lines.back();
    EXPECT_TRUE(SaysOneOf(lines.back(), {kBusyText, kChangedText})) << lines.back();
    ++tally.refused;
}

TEST(TwoCopies, AddingWhileTheOtherCompressesLosesNothing) {
    Tally tally;
    int compressions = 0;
    std::mt19937 random(7);
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempDir dir;
        const std::vector<std::string> old = Names("O", 30), a = Names("A", 50);
        WriteEventFile(dir, old, true);
        WriteProfile(dir, trial % 2 == 1);
        Copy adding(dir, "a", AddScript(a));
        Copy compressing(dir, "b", CompressScript(10), static_cast<int>(random() % 20000));
        int addExit = adding.Wait(), compressExit = compressing.Wait();
        std::map<std::string, int> made;
        for (const std::string& notice : old) made[notice] = 1;
        CollectOutcomes(Outcomes(adding.Lines(), "dialog DLG_EDITDATE closed 1"), a, {kBusyText}, made, tally);
        EXPECT_TRUE(addExit == 0 || addExit == 70) << addExit;
        ExpectStopsOnlyAtASaidRefusal(compressExit, compressing.Lines(), tally);
        compressions += Compressions(compressing.Lines());
        EXPECT_EQ(NoticesInFile(dir), made);
        ++tally.trials;
    }
    tally.Print("adding while the other compresses");
    std::printf("  %d compressions confirmed\n", compressions);
}

// The editing copy changes the first ten lines of its Edit list, one after another; the
// other compresses once, at a random moment. A line chosen after the compression names a
// record that holds another event by then: Kiv must say so, and write nothing over it.
TEST(TwoCopies, EditingFromAListWhileTheOtherCompressesOverwritesNothing) {
    Tally tally;
    int changedSaid = 0;
    std::mt19937 random(11);
    for (int trial = 0; trial < 2 * kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempDir dir;
        const std::vector<std::string> old = Names("N", 20), edited = Names("E", 10);
        WriteEventFile(dir, old, true);
        WriteProfile(dir, false);
        std::string script = "command 4\ndialog DLG_LISTDATE\n";
        for (int i = 0; i < 10; ++i) {
            script += "select 302 " + std::to_string(i) + "\ndialog DLG_EDITDATE\ntype 113 \"" + edited[i] +
                      "\"\nclick 1\ndialog DLG_CATAGORY\nclick 1\ndialog DLG_PRIORITY\nclick 1\ndialog DLG_LISTDATE\n";
        }
        script += "click 2\nclose\n";
        Copy editing(dir, "a", script);
        Copy compressing(dir, "b", CompressScript(1), static_cast<int>(random() % 40000));
        int editExit = editing.Wait(), compressExit = compressing.Wait();
        const std::vector<std::string> lines = editing.Lines();
        ExpectStopsOnlyAtASaidRefusal(editExit, lines, tally);
        ExpectStopsOnlyAtASaidRefusal(compressExit, compressing.Lines(), tally);
        changedSaid += std::count_if(
                           lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find(kChangedText) != std::string::npos; }) > 0
                         ? 1
                         : 0;
        // What line i showed when the list opened (the script stops at the first refusal,
        // so the lines stay as they opened): its notice ends the line.
        std::vector<std::string> shown;
        for (std::size_t at = 0; at < lines.size(); ++at) {
            if (lines[at].rfind("dialog DLG_LISTDATE ", 0) != 0) continue;
            for (std::size_t k = at + 1; k < lines.size() && lines[k].rfind("  ", 0) == 0; ++k) {
                if (lines[k].rfind("    line ", 0) != 0) continue;
                std::string text = lines[k].substr(0, lines[k].size() - 1);
                shown.push_back(text.substr(text.rfind(' ') + 1));
            }
            break;
        }
        std::map<std::string, int> expected;
        for (const std::string& notice : old) expected[notice] = 1;
        std::vector<std::string> outcomes = Outcomes(lines, "dialog DLG_EDITDATE closed 1");
        // A box right after an edit's dialog closed is that edit's refusal, unless it came
        // when the next line was chosen: then the script stopped waiting for the next edit's
        // dialog, and the edit before was stored.
        if (!outcomes.empty() && !outcomes.back().empty() && !lines.empty() &&
            lines.back().find("(dialog DLG_EDITDATE)") != std::string::npos)
            outcomes.back().clear();
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            if (!outcomes[i].empty()) {
                EXPECT_TRUE(SaysOneOf(outcomes[i], {kBusyText, kChangedText})) << outcomes[i];
                continue;
            }
            ++tally.confirmed;
            ASSERT_LT(i, shown.size());
            expected.erase(shown[i]);
            expected[edited[i]] = 1;
        }
        EXPECT_EQ(NoticesInFile(dir), expected);
        ++tally.trials;
    }
    tally.Print("editing from a list while the other compresses");
    std::printf("  %d trials where the edit met the compression and said so\n", changedSaid);
}

// Both copies add; one is killed (kill -9) at a random moment. Afterwards the event file
// is whole (its header intact, every record whole), every event either copy confirmed is
// in it once, and the one the killed copy was storing is there at most once.
TEST(TwoCopies, AKilledCopyLosesNothingConfirmed) {
    std::mt19937 random(3);
    int killedMidRun = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempDir dir;
        WriteEventFile(dir, {}, false);
        WriteProfile(dir, trial % 2 == 1);
        const std::vector<std::string> a = Names("A", 50), b = Names("B", 50);
        Copy killed(dir, "a", AddScript(a));
        Copy other(dir, "b", AddScript(b));
        usleep(static_cast<useconds_t>(random() % 60000));
        killed.Kill();
        int killedExit = killed.Wait();
        EXPECT_TRUE(other.Wait() == 0);
        killedMidRun += killedExit == -1 ? 1 : 0;
        std::vector<unsigned char> bytes = dir.ReadBytes("kiv.d8a");
        ASSERT_EQ(bytes.size() % kEventRecordSize, 0u);
        ASSERT_GE(bytes.size(), kEventRecordSize);
        EXPECT_EQ(bytes[0], '7');
        std::map<std::string, int> made, found = NoticesInFile(dir);
        Tally ignored;
        CollectOutcomes(Outcomes(other.Lines(), "dialog DLG_EDITDATE closed 1"), b, {kBusyText}, made, ignored);
        std::vector<std::string> outcomes = Outcomes(killed.Lines(), "dialog DLG_EDITDATE closed 1");
        CollectOutcomes(outcomes, a, {kBusyText}, made, ignored);
        // The event being stored when the kill came: its dialog had closed, nothing after.
        const std::vector<std::string> lines = killed.Lines();
        if (killedExit == -1 && !lines.empty() && lines.back() == "dialog DLG_EDITDATE closed 1" && !outcomes.empty() &&
            outcomes.back().empty()) {
            std::string unconfirmed = a[outcomes.size() - 1];
            made.erase(unconfirmed);
            found.erase(unconfirmed);
        }
        // The transcript is written out when Kiv waits for the user: a copy killed while it
        // stored the next event had not shown that its dialogs closed.
        if (killedExit == -1 && outcomes.size() < a.size()) found.erase(a[outcomes.size()]);
        EXPECT_EQ(found, made);
    }
    std::printf("a killed copy: %d trials, %d killed mid-run\n", kTrials, killedMidRun);
}

// A copy that cannot have the lock within its wait (here the test keeps it) says so and
// writes nothing.
TEST(TwoCopies, AnAddWhileTheLockIsKeptIsRefusedAndSaid) {
    TempDir dir;
    WriteEventFile(dir, {}, false);
    WriteProfile(dir, false);
    const std::vector<unsigned char> before = dir.ReadBytes("kiv.d8a");
    int lock = open(dir.File("kiv.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    std::string script = "command 1\n" + EventSteps("Refused") + "message \"Date Kiv\" \"" + kBusyText +
                         "\\r\\nYour Event Was NOT Saved\" icon exclamation buttons ok\nanswer ok\n"
                         "dialog DLG_EDITDATE\nclick 2\nclose\n";
    Copy copy(dir, "a", script);
    EXPECT_EQ(copy.Wait(), 0);
    close(lock);
    EXPECT_EQ(dir.ReadBytes("kiv.d8a"), before);
}

}  // namespace
}  // namespace kiv::testing
