#include "sync/sync_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv {
namespace {

EventRecord Event(const std::string& notice, int month = 6, int day = 1, int year = 2027, int early = 0) {
    EventRecord e;
    ClearEvent(e);
    e.inUse = 1;
    e.notice = notice;
    e.month = static_cast<std::int8_t>(month);
    e.day = static_cast<std::int8_t>(day);
    e.year = static_cast<std::int16_t>(year);
    e.earlyDays = static_cast<std::int8_t>(early);
    return e;
}

RemoteObject Object(const std::string& etag, const std::optional<EventRecord>& event) {
    RemoteObject o;
    o.etag = etag;
    o.text = "BEGIN:VCALENDAR";
    o.event = event;
    return o;
}

// One pair of the state, seen from both sides.
struct EntryCase {
    const char* name;
    std::optional<EventRecord> local;  // none: Kiv deleted it
    bool listed;
    std::optional<EventRecord> fetched;  // the object after its ETag changed; none: unchanged
    SyncStep step;
    SyncConflict conflict;
};

class DecideEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DecideEntryTest, DecidesAsTheSidesChanged) {
    const EntryCase& c = GetParam();
    SyncEntry entry{4, "/cal/a.ics", "\"1\"", Event("Agreed")};
    RemoteObject object;
    if (c.fetched) object = Object("\"2\"", c.fetched);
    SyncAction a = DecideEntry(entry, c.local, c.listed, c.fetched ? &object : nullptr);
    EXPECT_EQ(a.step, c.step);
    EXPECT_EQ(a.conflict, c.conflict);
    if (c.fetched && c.listed) {
        EXPECT_EQ(a.etag, "\"2\"");
    }
}

const EventRecord kAgreed = Event("Agreed");
const EventRecord kHere = Event("Changed in Kiv");
const EventRecord kThere = Event("Changed on the phone");

INSTANTIATE_TEST_SUITE_P(
    Pairs, DecideEntryTest,
    ::testing::Values(EntryCase{"Unchanged", kAgreed, true, std::nullopt, SyncStep::Keep, SyncConflict::None},
                      EntryCase{"OnlyTheEtagChanged", kAgreed, true, kAgreed, SyncStep::Keep, SyncConflict::None},
                      EntryCase{"ChangedHere", kHere, true, std::nullopt, SyncStep::SendChange, SyncConflict::None},
                      EntryCase{"ChangedThere", kAgreed, true, kThere, SyncStep::TakeChange, SyncConflict::None},
                      EntryCase{"BothTheSameChange", kHere, true, kHere, SyncStep::Keep, SyncConflict::None},
                      EntryCase{"BothChanged", kHere, true, kThere, SyncStep::TakeChange, SyncConflict::BothChanged},
                      EntryCase{"DeletedHere", std::nullopt, true, std::nullopt, SyncStep::SendDelete, SyncConflict::None},
                      EntryCase{"DeletedThere", kAgreed, false, std::nullopt, SyncStep::TakeDelete, SyncConflict::None},
                      EntryCase{"DeletedOnBoth", std::nullopt, false, std::nullopt, SyncStep::Drop, SyncConflict::None},
                      EntryCase{"DeletedHereChangedThere", std::nullopt, true, kThere, SyncStep::TakeNew,
                                SyncConflict::DeletedHereChangedThere},
                      EntryCase{"ChangedHereDeletedThere", kHere, false, std::nullopt, SyncStep::SendNew,
                                SyncConflict::ChangedHereDeletedThere}),
    [](const auto& info) { return std::string(info.param.name); });

// An object another calendar turned into something Kiv cannot read deletes nothing.
TEST(DecideEntry, AnUnreadableObjectIsKeptEvenWhenKivDeletedItsEvent) {
    SyncEntry entry{4, "/cal/a.ics", "\"1\"", kAgreed};
    RemoteObject unreadable = Object("\"2\"", std::nullopt);
    EXPECT_EQ(DecideEntry(entry, std::nullopt, true, &unreadable).step, SyncStep::Keep);
}

TEST(DecideEntry, AnObjectKivCouldNotHoldComesInOnceItCan) {
    // An entry Kiv holds no record for that became readable comes in as a new event.
    SyncEntry entry{kSyncNotHeld, "/cal/todo.ics", "\"1\"", EventRecord{}};
    RemoteObject now = Object("\"2\"", kThere);
    SyncAction a = DecideEntry(entry, std::nullopt, true, &now);
    EXPECT_EQ(a.step, SyncStep::TakeNew);
    EXPECT_EQ(a.remote, kThere);
}

// A run cut short after a write on one side: the next run knows the change for its own.
TEST(DecideEntry, ACutShortWriteIsKnownByWhatItWrote) {
    SyncEntry sending{4, "/cal/a.ics", "\"1\"", kAgreed, kHere};
    RemoteObject arrived = Object("\"2\"", kHere), another = Object("\"2\"", kThere);
    EXPECT_EQ(DecideEntry(sending, kHere, true, &arrived).step, SyncStep::Keep);
    EXPECT_EQ(DecideEntry(sending, kHere, true, nullptr).step, SyncStep::SendChange);  // it never arrived
    EXPECT_EQ(DecideEntry(sending, kHere, true, &another).conflict, SyncConflict::BothChanged);
    SyncEntry taking{4, "/cal/a.ics", "\"1\"", kAgreed, std::nullopt, kThere};
    RemoteObject there = Object("\"2\"", kThere);
    EXPECT_EQ(DecideEntry(taking, kThere, true, &there).step, SyncStep::Keep);
    EXPECT_EQ(DecideEntry(taking, kThere, false, nullptr).step, SyncStep::TakeDelete);
    EXPECT_EQ(DecideEntry(taking, kAgreed, true, &there).step, SyncStep::TakeChange);  // never made
    // A new object noted before its PUT that never arrived is sent again.
    SyncEntry noted{4, "/cal/new.ics", "", kHere};
    EXPECT_EQ(DecideEntry(noted, kHere, false, nullptr).step, SyncStep::SendNew);
}

TEST(ReconciledState, AnEventWhoseAddingWasCutShortIsFoundByItsBytes) {
    SyncState state;
    state.entries = {{kSyncTaking, "/c/a.ics", "e", kThere}, {kSyncTaking, "/c/b.ics", "e", Event("Never added")}};
    SyncState out = ReconciledState(state, {{7, kThere}}, true);
    ASSERT_EQ(out.entries.size(), 1u);
    EXPECT_EQ(out.entries[0].record, 7);
}

std::vector<SyncStep> Steps(const std::vector<SyncAction>& plan) {
    std::vector<SyncStep> steps;
    for (const SyncAction& a : plan) steps.push_back(a.step);
    return steps;
}

TEST(PlanSync, AFirstSyncWithBothSidesFullPairsEqualEventsAndSendsOrTakesTheRest) {
    std::vector<LocalEvent> local = {{1, Event("Same")},
                                     {2, Event("Only in Kiv")},
                                     {3, Event("Same", 6, 1, 2027, 5)},
                                     {4, Event("Twice")},
                                     {5, Event("Twice")}};
    RemoteListing listing = {{"/c/1.ics", "a"}, {"/c/2.ics", "b"}, {"/c/3.ics", "c"}, {"/c/4.ics", "d"}};
    RemoteObjects fetched = {{"/c/1.ics", Object("a", Event("Same"))},
                             {"/c/2.ics", Object("b", Event("Only on the server"))},
                             {"/c/3.ics", Object("c", Event("Twice"))},
                             {"/c/4.ics", Object("d", Event("Same"))}};
    std::vector<SyncAction> plan = PlanSync(SyncState{}, local, listing, fetched);
    // "Same" pairs exactly with record 1; the second "Same" object pairs by date and text with
    // record 3, whose early notice then goes to the server; one "Twice" pairs, the other is sent.
    int kept = 0, sent = 0, taken = 0, changed = 0;
    for (const SyncAction& a : plan) {
        if (a.step == SyncStep::Keep) ++kept;
        if (a.step == SyncStep::SendNew) ++sent;
        if (a.step == SyncStep::TakeNew) {
            ++taken;
            EXPECT_EQ(a.remote.notice, "Only on the server");
        }
        if (a.step == SyncStep::SendChange) {
            ++changed;
            EXPECT_EQ(a.record, 3);
            EXPECT_EQ(a.href, "/c/4.ics");
        }
    }
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(sent, 2);  // "Only in Kiv" and the second "Twice"
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(changed, 1);
}

TEST(PlanSync, ANewEventInAFreedRecordIsNoEditOfTheOldOne) {
    // Kiv deleted record 2 (the state heard of it) and a new event took the record.
    SyncState state;
    state.entries = {{kSyncRecordFreed, "/c/phone.ics", "e1", Event("Phone's event")}};
    std::vector<LocalEvent> local = {{2, Event("Something else")}};
    RemoteListing listing = {{"/c/phone.ics", "e1"}};
    std::vector<SyncAction> plan = PlanSync(state, local, listing, {});
    EXPECT_EQ(Steps(plan), (std::vector<SyncStep>{SyncStep::SendDelete, SyncStep::SendNew}));
}

TEST(PlanSync, AnObjectChangedHereIsLeftUntilItsTextIsFetched) {
    SyncState state;
    state.entries = {{1, "/c/a.ics", "e1", Event("Old")}};
    std::vector<LocalEvent> local = {{1, Event("New")}};
    RemoteListing listing = {{"/c/a.ics", "e1"}};
    EXPECT_EQ(ObjectsToFetch(state, local, listing), (std::vector<std::string>{"/c/a.ics"}));
    EXPECT_EQ(Steps(PlanSync(state, local, listing, {})), (std::vector<SyncStep>{SyncStep::Keep}));
    RemoteObjects fetched = {{"/c/a.ics", Object("e1", Event("Old"))}};
    EXPECT_EQ(Steps(PlanSync(state, local, listing, fetched)), (std::vector<SyncStep>{SyncStep::SendChange}));
}

// A whole listing in which the server also names the objects it removed (an ETag of ""):
// such an object is gone, whatever the state held for it, and nothing is fetched for it.
struct RemovedCase {
    const char* name;
    SyncEntry entry;
    std::vector<LocalEvent> local;
    std::vector<SyncStep> steps;
};

class RemovedObjectTest : public ::testing::TestWithParam<RemovedCase> {};

TEST_P(RemovedObjectTest, IsNotListed) {
    const RemovedCase& c = GetParam();
    SyncState state;
    state.entries = {c.entry};
    RemoteListing listing = {{c.entry.href, ""}, {"/c/gone-too.ics", ""}};
    EXPECT_TRUE(ObjectsToFetch(state, c.local, listing).empty());
    std::vector<SyncAction> plan = PlanSync(state, c.local, listing, {});
    EXPECT_EQ(Steps(plan), c.steps);
    for (const SyncAction& a : plan) EXPECT_FALSE(a.retry);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RemovedObjectTest,
    ::testing::Values(
        RemovedCase{"HeldAndUnchanged", {3, "/c/p.ics", "e1", Event("P")}, {{3, Event("P")}}, {SyncStep::TakeDelete}},
        RemovedCase{"TakenByACutShortRun",
                    {3, "/c/p.ics", "e1", Event("P"), std::nullopt, Event("P edited")},
                    {{3, Event("P edited")}},
                    {SyncStep::TakeDelete}},
        RemovedCase{"DeletedHereToo", {kSyncRecordFreed, "/c/p.ics", "e1", Event("P")}, {}, {SyncStep::Drop}},
        RemovedCase{"NotHeld", {kSyncNotHeld, "/c/p.ics", "e1", EventRecord{}}, {}, {SyncStep::Drop}},
        RemovedCase{"ChangedHere", {3, "/c/p.ics", "e1", Event("P")}, {{3, Event("P edited")}}, {SyncStep::SendNew}}),
    [](const auto& info) { return std::string(info.param.name); });

// An object listed but not fetched waits for the next sync, and says so: a sync token saved
// with it would skip its later changes and its deletion.
TEST(PlanSync, AnObjectNotFetchedIsLeftForTheNextSync) {
    SyncState state;
    state.entries = {{1, "/c/a.ics", "a1", Event("A")}};
    std::vector<LocalEvent> local = {{1, Event("A")}};
    RemoteListing listing = {{"/c/a.ics", "a2"}, {"/c/new.ics", "n1"}};
    std::vector<SyncAction> plan = PlanSync(state, local, listing, {});
    ASSERT_EQ(plan.size(), 2u);
    for (const SyncAction& a : plan) {
        EXPECT_EQ(a.step, SyncStep::Keep);
        EXPECT_TRUE(a.retry);
    }
    RemoteObjects fetched = {{"/c/a.ics", Object("a2", Event("A"))}, {"/c/new.ics", Object("n1", Event("N"))}};
    plan = PlanSync(state, local, listing, fetched);
    EXPECT_EQ(Steps(plan), (std::vector<SyncStep>{SyncStep::Keep, SyncStep::TakeNew}));
    for (const SyncAction& a : plan) EXPECT_FALSE(a.retry);
}

TEST(ReconciledState, TrustedNumbersTurnAFreeRecordIntoKivsDeletion) {
    SyncState state;
    state.entries = {{1, "/c/a.ics", "e", Event("A")}, {2, "/c/b.ics", "e", Event("B")}};
    std::vector<LocalEvent> local = {{1, Event("A edited")}};
    SyncState out = ReconciledState(state, local, true);
    ASSERT_EQ(out.entries.size(), 2u);
    EXPECT_EQ(out.entries[0].record, 1);  // an edit
    EXPECT_EQ(out.entries[1].record, kSyncRecordFreed);
}

TEST(ReconciledState, UntrustedNumbersFindRecordsByContentAndDeleteNothing) {
    // The event file was replaced: B moved to record 1, A is gone or edited, nobody knows.
    SyncState state;
    state.entries = {{1, "/c/a.ics", "e", Event("A")}, {2, "/c/b.ics", "e", Event("B")}};
    std::vector<LocalEvent> local = {{1, Event("B")}, {2, Event("A edited")}};
    SyncState out = ReconciledState(state, local, false);
    ASSERT_EQ(out.entries.size(), 1u);
    EXPECT_EQ(out.entries[0].href, "/c/b.ics");
    EXPECT_EQ(out.entries[0].record, 1);
    // A's object is then new to the state: it is fetched and matched, never deleted.
    RemoteListing listing = {{"/c/a.ics", "e"}, {"/c/b.ics", "e"}};
    EXPECT_EQ(ObjectsToFetch(out, local, listing), (std::vector<std::string>{"/c/a.ics"}));
    for (const SyncAction& a : PlanSync(out, local, listing, {{"/c/a.ics", Object("e", Event("A"))}}))
        EXPECT_NE(a.step, SyncStep::SendDelete);
}

TEST(ListingAfterChanges, AppliesChangedAndRemovedObjects) {
    SyncState state;
    state.entries = {{1, "/c/a.ics", "a1", Event("A")}, {2, "/c/b.ics", "b1", Event("B")}};
    RemoteListing listing = ListingAfterChanges(state, {{"/c/a.ics", "a2"}, {"/c/b.ics", ""}, {"/c/n.ics", "n1"}});
    EXPECT_EQ(listing, (RemoteListing{{"/c/a.ics", "a2"}, {"/c/n.ics", "n1"}}));
}

}  // namespace
}  // namespace kiv
