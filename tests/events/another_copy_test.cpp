// Changes while another copy of Kiv works in the same folder: the folder's lock, and the
// check that a record chosen earlier still holds the event shown before it is written.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/folder_lock.h"
#include "events/event_changes.h"
#include "events/event_commands.h"
#include "events/events_state.h"
#include "events/todays_check.h"
#include "../support/app_run.h"

namespace kiv::testing {
namespace {

// Files through which "another copy" changes the folder: right before the kth lock is
// taken (it finished its change just before this copy got the lock), or right after the
// kth lock is released (while this copy shows a dialog). Every call goes on to `inner`.
class SharedFolder : public Files {
public:
    explicit SharedFolder(Files& inner) : inner_(inner) {}

    std::map<int, std::function<void()>> beforeLock;
    std::map<int, std::function<void()>> afterUnlock;
    int locks = 0;

    FileHandle Open(const std::string& name, OpenMode mode) override { return inner_.Open(name, mode); }
    FileHandle Create(const std::string& name) override { return inner_.Create(name); }
    std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from) override {
        return inner_.Seek(file, offset, from);
    }
    std::int64_t Read(FileHandle file, void* buffer, std::size_t count) override {
        return inner_.Read(file, buffer, count);
    }
    std::int64_t Write(FileHandle file, const void* buffer, std::size_t count) override {
        return inner_.Write(file, buffer, count);
    }
    bool Flush(FileHandle file) override { return inner_.Flush(file); }
    bool Close(FileHandle file) override { return inner_.Close(file); }
    bool Remove(const std::string& name) override { return inner_.Remove(name); }
    bool Rename(const std::string& from, const std::string& to) override { return inner_.Rename(from, to); }
    bool Replace(const std::string& from, const std::string& to) override { return inner_.Replace(from, to); }
    bool Exists(const std::string& name) override { return inner_.Exists(name); }
    std::unique_ptr<FolderLock> LockFolder() override {
        int k = ++locks;
        Run(beforeLock, k);
        std::unique_ptr<FolderLock> inner = inner_.LockFolder();
        if (!inner) return nullptr;
        return std::make_unique<Lock>(std::move(inner), [this, k] { Run(afterUnlock, k); });
    }

private:
    class Lock : public FolderLock {
    public:
        Lock(std::unique_ptr<FolderLock> inner, std::function<void()> released)
            : inner_(std::move(inner)), released_(std::move(released)) {}
        ~Lock() override {
            inner_.reset();
            released_();
        }

    private:
        std::unique_ptr<FolderLock> inner_;
        std::function<void()> released_;
    };

    static void Run(std::map<int, std::function<void()>>& hooks, int k) {
        auto found = hooks.find(k);
        if (found != hooks.end()) found->second();
    }

    Files& inner_;
};

// Record 2 is free: compressing the file moves Pay rent and Birthday one record down.
const EventRecord kRent = Numbered(Event("Rent", 0, 15, 0), 1);
const EventRecord kPayRent = Numbered(Event("Pay rent", 7, 4, 1993, 3), 3);
const EventRecord kBirthday = Numbered(Event("Birthday", 7, 20, 0, 5), 4);

const std::string kChangedBox =
    "message \"Date Kiv\" \"This Event Was Changed By Another Copy Of Kiv\" icon exclamation\n"
    "answer ok\n";

class AnotherCopy : public AppRunTest {
protected:
    AnotherCopy() { kiv.platform.files = &folder; }

    void WriteUncompressed() { WriteEvents({kRent, FreeEvent(2), kPayRent, kBirthday}); }
    // The other copy's compression: the records in use, in order, unchanged.
    std::function<void()> Compress() {
        return [this] {
            std::vector<EventRecord> inUse;
            for (const EventRecord& e : Events())
                if (e.inUse != 0) inUse.push_back(e);
            WriteEvents(inUse);
        };
    }
    // An event as the edit dialog stores it: the category and priority dialogs left as
    // they came up.
    static EventRecord Edited(EventRecord e, const std::string& notice, std::int32_t n) {
        e.notice = notice;
        e.recordNumber = n;
        e.category = 8;
        e.priority = 1;
        return e;
    }
    static std::string Edit(const std::string& notice) {
        return "dialog DLG_EDITDATE\ntype 113 \"" + notice +
               "\"\nclick 1\ndialog DLG_CATAGORY\nclick 1\ndialog DLG_PRIORITY\nclick 1\n";
    }

    SharedFolder folder{faults};
};

TEST_F(AnotherCopy, EditSavedAfterACompressionWritesNothingAndShowsTheListAnew) {
    WriteUncompressed();
    folder.beforeLock[1] = Compress();
    std::string script = "dialog DLG_LISTDATE\nexpect 302 line 1 \"3     7  4  1993 3   Pay rent\"\nselect 302 1\n" +
                         Edit("Pay more rent") + kChangedBox +
                         "dialog DLG_LISTDATE\n"
                         "expect 302 lines 3\n"
                         "expect 302 line 1 \"2     7  4  1993 3   Pay rent\"\n"
                         "expect 302 line 2 \"3     7  20      5   Birthday\"\n"
                         "click 2\n";
    EXPECT_EQ(Run(script, [&] { return EditEventCommand(kiv, kNoWindow), 0; }), 0) << Transcript();
    // Birthday, now in record 3, is not written over.
    EXPECT_EQ(Events(), (std::vector<EventRecord>{kRent, kPayRent, kBirthday}));
}

TEST_F(AnotherCopy, LineChosenAfterAnotherCopyChangedItsRecordIsNotOpened) {
    WriteUncompressed();
    // The first edit is stored; while the list waits again, the other copy compresses.
    folder.afterUnlock[1] = Compress();
    std::string script = "dialog DLG_LISTDATE\nselect 302 0\n" + Edit("Rent due") +
                         "dialog DLG_LISTDATE\nselect 302 2\n" + kChangedBox +
                         "dialog DLG_LISTDATE\n"
                         "expect 302 line 2 \"3     7  20      5   Birthday\"\n"
                         "select 302 2\n" +
                         Edit("Birthday party") + "dialog DLG_LISTDATE\nclick 2\n";
    EXPECT_EQ(Run(script, [&] { return EditEventCommand(kiv, kNoWindow), 0; }), 0) << Transcript();
    EXPECT_EQ(Events(),
              (std::vector<EventRecord>{Edited(kRent, "Rent due", 1), kPayRent, Edited(kBirthday, "Birthday party", 3)}));
}

TEST_F(AnotherCopy, DeleteAndSaveAfterACompressionCopiesAndFreesNothing) {
    WriteUncompressed();
    WriteSaved({});
    folder.beforeLock[1] = Compress();
    std::string script = "dialog DLG_LISTDATE\nselect 302 1\ndialog DLG_SHOWDATE\nexpect 204 \"Pay rent\"\nclick 210\n" +
                         kChangedBox + "dialog DLG_LISTDATE\nexpect 302 lines 3\nclick 2\n";
    EXPECT_EQ(Run(script, [&] { return DeleteEventCommand(kiv, kNoWindow), 0; }), 0) << Transcript();
    EXPECT_EQ(Events(), (std::vector<EventRecord>{kRent, kPayRent, kBirthday}));
    EXPECT_TRUE(Saved().empty());
}

TEST_F(AnotherCopy, DueListAndOneByOneCheckNeverDeleteAnotherEvent) {
    // 25 December 1993: both are due.
    const EventRecord xmas = Numbered(Event("Xmas", 12, 25, 0), 2);
    const EventRecord eve = Numbered(Event("Eve", 12, 26, 0, 2), 3);
    WriteEvents({FreeEvent(1), xmas, eve});
    folder.beforeLock[1] = [&] { WriteEvents({xmas, eve}); };
    std::string list =
        "dialog DLG_MULTIDATES\nexpect 302 lines 2\nselect 302 1\ndialog DLG_SHOWDATE\n"
        "expect 204 \"Eve\"\nclick 220\n" +
        kChangedBox + "dialog DLG_MULTIDATES\nexpect 302 lines 2\nclick 1\n";
    EXPECT_EQ(Run(list, [&] { return ShowDueEventList(kiv, kNoWindow); }), 1) << Transcript();
    EXPECT_EQ(Events(), (std::vector<EventRecord>{xmas, eve}));

    WriteEvents({FreeEvent(1), xmas, eve});
    folder.locks = 0;
    // Xmas is deleted from record 2, which holds Eve by then; record 3 is gone.
    std::string oneByOne = "dialog DLG_SHOWDATE\nexpect 204 \"Xmas\"\nclick 220\n" + kChangedBox;
    EXPECT_EQ(Run(oneByOne, [&] { return CheckTodaysEvents(kiv, kNoWindow); }), 1) << Transcript();
    EXPECT_EQ(Events(), (std::vector<EventRecord>{xmas, eve}));
}

// Another copy keeps the lock: each change says so, with what it did not do, and writes
// nothing.
TEST_F(AnotherCopy, EveryChangeRefusedForTheLockSaysSo) {
    WriteUncompressed();
    WriteSaved({});
    const std::vector<unsigned char> events = dir.ReadBytes("kiv.d8a");
    faults.FailOn(FileOp::LockFolder);
    struct Case {
        const char* name;
        std::function<void()> command;
        std::string steps;
        const char* notDone;
    } cases[] = {
        {"add", [&] { AddEvents(kiv, kNoWindow); }, "dialog DLG_EDITDATE\ntype 110 \"1\"\n" + Edit("New"), kNotSavedText},
        {"edit", [&] { EditEventCommand(kiv, kNoWindow); }, "dialog DLG_LISTDATE\nselect 302 0\n" + Edit("Rent due"),
         kNotSavedText},
        {"delete", [&] { DeleteEventCommand(kiv, kNoWindow); },
         "dialog DLG_LISTDATE\nselect 302 0\ndialog DLG_SHOWDATE\nclick 210\n", kNotDeletedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = c.steps + "message \"Date Kiv\" \"Another Copy Of Kiv Is Using Your Data Files\\r\\n" +
                             c.notDone + "\" icon exclamation buttons ok\nanswer ok\n" +
                             (std::string(c.name) == "add" ? "dialog DLG_EDITDATE\nclick 2\n"
                                                           : "dialog DLG_LISTDATE\nclick 2\n");
        EXPECT_EQ(Run(script, [&] { return c.command(), 0; }), 0) << Transcript();
        EXPECT_EQ(dir.ReadBytes("kiv.d8a"), events);
        EXPECT_TRUE(Saved().empty());
    }
}

}  // namespace
}  // namespace kiv::testing
