/*
 * Checks that a sync state written as text parses back equal, that damaged text is refused, and
 * how marking and renumbering treat the file on disk. Sample() supplies the state the tests start
 * from, and whole SyncState values are compared. The file tests each work through a Files object
 * on a temporary folder of their own, made in SetUp and removed in TearDown.
 */
#include "store/sync_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/files.h"

namespace kiv {
namespace {

// The tabs in notice and in the first etag matter because the text form puts tabs between its
// fields, so such a value must still come back as one. The entries cover a numbered record and the
// three special markers, with one event, two, or a gap before the last.
SyncState Sample() {
    SyncState s;
    s.collection = "http://127.0.0.1:5232/alice@example.org/my%20cal/";
    s.syncToken = "http://radicale.org/ns/sync/abc";
    s.eventFile = "2049:77";
    EventRecord e;
    ClearEvent(e);
    e.inUse = 1;
    e.notice = "Caf\xe9\ttab";
    e.month = 12, e.day = 24, e.year = 0;
    EventRecord other = e;
    other.notice = "other";
    s.entries = {{3, "/alice@example.org/my%20cal/x.ics", "\"etag with\ttab\"", e},
                 {kSyncRecordFreed, "/a/b.ics", "", e, other},
                 {kSyncNotHeld, "/a/todo.ics", "W/\"1\"", EventRecord{}},
                 {kSyncTaking, "/a/new.ics", "n", e, std::nullopt, other}};
    return s;
}

TEST(SyncStateText, ReadsBackWhatItWrote) {
    SyncState read;
    ASSERT_TRUE(ParseSyncState(SyncStateText(Sample()), read));
    EXPECT_EQ(read, Sample());
}

TEST(SyncStateText, RefusesEveryDamagedFile) {
    std::string whole = SyncStateText(Sample());
    // Each replace needs its find to hit, since std::string::replace throws on npos. Sample() has
    // four entries, so an end line saying 3 no longer agrees with them.
    const std::string damaged[] = {
        "",
        whole.substr(0, whole.size() - 1),    // cut inside the last line
        whole.substr(0, whole.rfind("end")),  // no end line
        "KIV-SYNC-STATE 2\n" + whole.substr(whole.find('\n') + 1),
        whole + "entry\t1\t/x\t\t00\n",  // after the end
        std::string(whole).replace(whole.find("entry\t3"), 7, "entry\tx"),
        std::string(whole).replace(whole.find("end\t4"), 5, "end\t3"),
        std::string(whole).replace(whole.find("sent="), 5, "what="),
    };
    for (const std::string& text : damaged) {
        SyncState read;
        EXPECT_FALSE(ParseSyncState(text, read)) << text;
    }
}

class SyncStateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("kiv-sync-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        files = MakePosixFiles(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::unique_ptr<Files> files;
};

TEST_F(SyncStateFileTest, MarkingAFreedRecordTouchesOnlyItsEntry) {
    ASSERT_TRUE(WriteSyncState(*files, Sample()));
    ASSERT_TRUE(MarkSyncRecordFreed(*files, 3));
    SyncState read;
    ASSERT_EQ(ReadSyncState(*files, read), SyncStateRead::Read);
    SyncState expected = Sample();
    expected.entries[0].record = kSyncRecordFreed;
    EXPECT_EQ(read, expected);
}

TEST_F(SyncStateFileTest, WithoutAStateNothingIsMadeAndADamagedOneIsLeftAlone) {
    EXPECT_TRUE(MarkSyncRecordFreed(*files, 3));
    EXPECT_TRUE(RenumberSyncState(*files, {{3, 1}}));
    SyncState read;
    EXPECT_EQ(ReadSyncState(*files, read), SyncStateRead::Missing);
    std::string text = SyncStateText(Sample());
    // Forty bytes is a cut-off beginning of the text; the size check at the end uses the same
    // number to show that marking did not rewrite it.
    std::vector<std::uint8_t> cut(text.begin(), text.begin() + 40);
    ASSERT_TRUE(WriteWholeFile(*files, kSyncStateFileName, "kiv.tmp", cut.data(), cut.size(), WholeFileTarget::NewName));
    EXPECT_TRUE(MarkSyncRecordFreed(*files, 3));
    EXPECT_EQ(ReadSyncState(*files, read), SyncStateRead::Damaged);
    EXPECT_EQ(std::filesystem::file_size(folder / kSyncStateFileName), 40u);
}

}  // namespace
}  // namespace kiv
