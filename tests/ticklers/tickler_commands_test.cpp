/*
 * Runs the add, edit and delete tickler commands through scripted dialogs and then compares
 * kiv.tic byte for byte with what it should hold. Each script names the dialogs in the order they
 * must appear, with the clicks, keys and typing to give them, and the failure scripts end in the
 * message the user has to see. Faults, or a second writer, come in through the Files layer beneath
 * the commands, so the same scripts serve for a full disk, a held lock and a record that has
 * moved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/app_run.h"
#include "ticklers/tickler_commands.h"
#include "ticklers/tickler_file.h"

namespace kiv {
namespace {

// Uses EncodeTickler for the expected bytes, so a mistake in the encoder would not show here; the
// tickler file tests check the layout against bytes built by hand.
std::vector<std::uint8_t> TicklerFile(const std::vector<TicklerRecord>& records) {
    std::vector<std::uint8_t> bytes;
    for (const TicklerRecord& r : records) {
        TicklerBytes b = EncodeTickler(r);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

class TicklerCommands : public testing::AppRunTest {
protected:
    bool TicExists() const { return std::filesystem::exists(dir.File("kiv.tic")); }
    std::vector<std::uint8_t> TicBytes() const { return dir.ReadBytes("kiv.tic"); }
};

// The script ends in the NOT Saved message, so it fits only an add that fails after the user has
// gone through both dialogs.
const char* const kAddScript = R"(dialog DLG_ONEWEEKDAY
click 905
click 1
dialog DLG_TICKLEREDIT
type 901 "Water the plants"
click 1
message "Date Kiv" "Your Tickler Was NOT Saved" icon exclamation buttons ok
answer ok
)";

const char* const kEditScript = R"(dialog DLG_LISTTICKLER
select 302 1
click 1
dialog DLG_ONETICKLER
click 1
dialog DLG_ONEWEEKDAY
click 903
click 1
dialog DLG_TICKLEREDIT
type 901 "Changed"
click 1
message "Date Kiv" "Your Tickler Was NOT Saved" icon exclamation buttons ok
answer ok
)";

// The line counts from 0: DeleteScript(0) takes the only tickler of a one-record file,
// DeleteScript(1) the second of two.
std::string DeleteScript(int line) {
    return "dialog DLG_LISTTICKLER\nselect 302 " + std::to_string(line) + R"(
click 1
dialog DLG_ONETICKLER
click 1
message "Date Kiv" "Your Tickler Was NOT Deleted" icon exclamation buttons ok
answer ok
)";
}

// A change that did not reach the disk whole is said, and kiv.tic stays as it was.
TEST_F(TicklerCommands, FailedChangesAreReportedAndLeaveTheFileWhole) {
    const std::vector<std::uint8_t> two = TicklerFile({{"zero", 1}, {"one", 2}});
    // Deleting the only tickler removes kiv.tic instead of writing a shorter one, so this file is
    // needed to reach the Remove fault.
    const std::vector<std::uint8_t> only = TicklerFile({{"only", 6}});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> before;  // empty: no kiv.tic
        std::string script;
        void (*command)(Program&, WindowHandle);
        std::function<void(FaultyFiles&)> fault;
    };
    const Case cases[] = {
        {"add, disk full", two, kAddScript, AddTicklerCommand, [](FaultyFiles& f) { f.DiskFull(40); }},
        {"add, lock held elsewhere", two, kAddScript, AddTicklerCommand,
         [](FaultyFiles& f) { f.FailOn(FileOp::LockFolder); }},
        {"first add, file not created", {}, kAddScript, AddTicklerCommand, [](FaultyFiles& f) { f.FailCreate(); }},
        {"edit, rename over fails", two, kEditScript, EditTicklerCommand,
         [](FaultyFiles& f) { f.FailOn(FileOp::Replace); }},
        {"edit, flush fails", two, kEditScript, EditTicklerCommand, [](FaultyFiles& f) { f.FailOn(FileOp::Flush); }},
        {"delete, temporary file not created", two, DeleteScript(1), DeleteTicklerCommand,
         [](FaultyFiles& f) { f.FailCreate("kiv.tmp"); }},
        {"delete, lock held elsewhere", two, DeleteScript(1), DeleteTicklerCommand,
         [](FaultyFiles& f) { f.FailOn(FileOp::LockFolder); }},
        {"delete the only one, file not removed", only, DeleteScript(0), DeleteTicklerCommand,
         [](FaultyFiles& f) { f.FailOn(FileOp::Remove); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault left from the case before would also strike this one, so the faults go first,
        // then the old file, and the new fault is set only once the starting file is in place.
        faults.Clear();
        std::filesystem::remove(dir.File("kiv.tic"));
        if (!c.before.empty()) dir.WriteBytes("kiv.tic", c.before);
        c.fault(faults);
        EXPECT_EQ(Run(c.script,
                      [&] {
                          c.command(kiv, kNoWindow);
                          return 0;
                      }),
                  0)
            << Transcript();
        faults.Clear();
        // With no file at the start, a failed first add must not leave an empty or partial kiv.tic
        // behind.
        if (c.before.empty()) {
            EXPECT_FALSE(TicExists());
        } else {
            EXPECT_EQ(TicBytes(), c.before);
        }
        EXPECT_FALSE(std::filesystem::exists(dir.File("kiv.tmp")));
    }
}

// Another copy of Kiv changes kiv.tic while the user looks at a tickler: just before this
// copy takes the folder's lock, the file becomes `meanwhile`.
class ChangedMeanwhile : public FaultyFiles {
public:
    ChangedMeanwhile(Files& inner, const testing::TempDir& dir, std::vector<std::uint8_t> meanwhile)
        : FaultyFiles(inner), dir_(dir), meanwhile_(std::move(meanwhile)) {}
    std::unique_ptr<FolderLock> LockFolder() override {
        // Writes through the directory helper and not through this object, before the base class
        // takes the lock, so the command finds the new contents once it holds the lock. Only the
        // first lock does this; a later one leaves the file as the command left it.
        if (!changed_) dir_.WriteBytes("kiv.tic", meanwhile_);
        changed_ = true;
        return FaultyFiles::LockFolder();
    }

private:
    const testing::TempDir& dir_;
    std::vector<std::uint8_t> meanwhile_;
    bool changed_ = false;
};

// Record 1 was "one" when it was chosen; the other copy deleted record 0, so record 1 is
// now "two". Neither an edit nor a deletion may then hit "two": each is refused and said.
TEST_F(TicklerCommands, AChangeToATicklerMovedByAnotherCopyIsRefused) {
    const std::vector<std::uint8_t> meanwhile = TicklerFile({{"one", 2}, {"two", 3}});
    struct Case {
        const char* name;
        std::string script;
        void (*command)(Program&, WindowHandle);
    };
    const Case cases[] = {
        {"edit", kEditScript, EditTicklerCommand},
        {"delete", DeleteScript(1), DeleteTicklerCommand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.WriteBytes("kiv.tic", TicklerFile({{"zero", 1}, {"one", 2}, {"two", 3}}));
        // Declared before otherCopy, which is built on it, so that it is destroyed after it.
        std::unique_ptr<Files> disk = MakePosixFiles(dir.path().string());
        ChangedMeanwhile otherCopy(*disk, dir, meanwhile);
        EXPECT_EQ(Run(c.script,
                      [&] {
                          // Swapped in right before the command, so that a lock taken earlier in
                          // the run cannot use up the one change.
                          kiv.platform.files = &otherCopy;
                          c.command(kiv, kNoWindow);
                          return 0;
                      }),
                  0)
            << Transcript();
        // The file must equal what the other copy wrote: neither the old three records nor a
        // changed "two".
        EXPECT_EQ(TicBytes(), meanwhile);
    }
}

// Lines past the list box's room are left out after one word; the ones shown keep their
// record numbers.
TEST_F(TicklerCommands, ListOutOfRoomSaysSoAndStillEditsTheRightRecord) {
    dir.WriteBytes("kiv.tic", TicklerFile({{"zero", 1}, {"one", 2}, {"two", 3}}));
    const char* script = R"(listbox capacity 2
message "Date Kiv" "Out Of Memory" icon stop buttons ok
answer ok
dialog DLG_LISTTICKLER
expect 302 lines 2
select 302 1
click 1
dialog DLG_ONETICKLER
expect 911 "one"
click 1
dialog DLG_ONEWEEKDAY
click 1
dialog DLG_TICKLEREDIT
type 901 "one, changed"
click 1
)";
    EXPECT_EQ(Run(script,
                  [&] {
                      EditTicklerCommand(kiv, kNoWindow);
                      return 0;
                  }),
              0)
        << Transcript();
    // The weekday dialog is accepted without a choice, so the weekday stays 2 and only the text
    // differs. "two" did not fit in the list but is still in the file.
    EXPECT_EQ(TicBytes(), TicklerFile({{"zero", 1}, {"one, changed", 2}, {"two", 3}}));
}

// The list is chosen from by the keyboard too: the arrows select a line and enable Edit,
// Enter on the line edits it; a double-click on a line deletes it in Delete.
TEST_F(TicklerCommands, EnterOrADoubleClickOnALineActsOnIt) {
    dir.WriteBytes("kiv.tic", TicklerFile({{"zero", 1}, {"one", 2}, {"two", 3}}));
    const char* edit = R"(dialog DLG_LISTTICKLER
expect 1 disabled
key down
key down
expect 1 enabled
key enter
dialog DLG_ONETICKLER
expect 911 "one"
click 2
)";
    EXPECT_EQ(Run(edit,
                  [&] {
                      EditTicklerCommand(kiv, kNoWindow);
                      return 0;
                  }),
              0)
        << Transcript();
    const char* remove = R"(dialog DLG_LISTTICKLER
doubleclick 302 2
dialog DLG_ONETICKLER
expect 911 "two"
click 1
)";
    EXPECT_EQ(Run(remove,
                  [&] {
                      DeleteTicklerCommand(kiv, kNoWindow);
                      return 0;
                  }),
              0)
        << Transcript();
    EXPECT_EQ(TicBytes(), TicklerFile({{"zero", 1}, {"one", 2}}));
}

}  // namespace
}  // namespace kiv
