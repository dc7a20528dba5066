// The sync state follows Kiv's own changes of the event file's records: a deletion is told to
// it before the record is freed, and compression renumbers it in the same lock hold.
#include <gtest/gtest.h>

#include "data_files_fixture.h"
#include "events/event_changes.h"
#include "events/event_commands.h"
#include "events/events_state.h"
#include "platform/ui/ui.h"
#include "store/sync_state.h"

namespace kiv::testing {
namespace {

// The identity is taken at the call, so the event file has to be written before this runs.
SyncState StateOf(Files& files, std::vector<SyncEntry> entries) {
    SyncState state;
    state.collection = "http://127.0.0.1:5232/alice/calendar/";
    state.eventFile = EventFileIdentity(files);
    state.entries = std::move(entries);
    return state;
}

// These tests check only record numbers and the file identity, so every entry can carry a cleared
// event.
EventRecord Cleared() {
    EventRecord e;
    ClearEvent(e);
    return e;
}

TEST_F(DataFilesTest, CompressionRenumbersTheSyncStateAndNamesTheNewFile) {
    // Compression drops free record 2, so record 1 keeps its number and record 3 becomes 2.
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUse("first", 1), FreeRecord(2), InUse("third", 3)}));
    // Listed out of record order, so the checks by index also show that renumbering leaves the
    // entries in their places.
    SyncState state = StateOf(kiv.files(), {{3, "/c/third.ics", "e3", Cleared()},
                                            {1, "/c/first.ics", "e1", Cleared()},
                                            {kSyncRecordFreed, "/c/freed.ics", "e2", Cleared()}});
    ASSERT_TRUE(WriteSyncState(kiv.files(), state));

    CompressEventFile(kiv, 7);

    SyncState read;
    ASSERT_EQ(ReadSyncState(kiv.files(), read), SyncStateRead::Read);
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries[0].record, 2);
    EXPECT_EQ(read.entries[1].record, 1);
    // The pair of a record freed earlier stays in the state and gets no new number.
    EXPECT_EQ(read.entries[2].record, 0);
    // `state` still holds the identity from before compression, so a stale one written back would
    // fail here.
    EXPECT_NE(read.eventFile, state.eventFile);
    EXPECT_EQ(read.eventFile, EventFileIdentity(kiv.files()));
}

TEST_F(DataFilesTest, KivsDeletionMarksTheRecordsPairFreed) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUse("first", 1), InUse("second", 2)}));
    ASSERT_TRUE(WriteSyncState(kiv.files(), StateOf(kiv.files(), {{1, "/c/first.ics", "e1", Cleared()},
                                                                  {2, "/c/second.ics", "e2", Cleared()}})));
    kiv.events.DeleteChoice = DeleteChoiceDelete;
    // Built from the same bytes as record 2, because a deletion goes ahead only while the record
    // still holds the event shown.
    EventRecord shown = RecordFrom(InUse("second", 2));
    ASSERT_EQ(DeleteShownEvent(kiv, kNoWindow, 2, shown), ChangeResult::Stored);
    SyncState read;
    ASSERT_EQ(ReadSyncState(kiv.files(), read), SyncStateRead::Read);
    EXPECT_EQ(read.entries[0].record, 1);
    // The entry is marked, not removed, and record 1 keeps its number because deleting moves no
    // records.
    EXPECT_EQ(read.entries[1].record, kSyncRecordFreed);
}

}  // namespace
}  // namespace kiv::testing
