// Today's check in both forms: one dialog per event and the list of due events.
#include <gtest/gtest.h>

#include "events/events_state.h"
#include "events/show_event_dialog.h"
#include "events/todays_check.h"
#include "../support/app_run.h"

namespace kiv::testing {
namespace {

// On 25 December 1993: due, pending (two days ahead, three days of notice), not due, and
// pending across the year's end (a notice of n days counts the day itself among them).
const EventRecord kXmas = Event("Xmas", 12, 25, 0);
// Three days of notice for the 27th cover the 25th, 26th and 27th, so today is the first day on
// which it is pending. With a notice of 2 it would not show yet.
const EventRecord kBoxing = Event("Boxing", 12, 27, 1993, 3, 8, 1);
// Neither today nor within any notice. Placed third in the file, it makes the record numbers shown
// skip from 2 to 4.
const EventRecord kSpring = Event("Spring", 3, 1, 0);
// Eight days of notice reach from 25 December to 1 January, counting both ends, so this too is the
// first day it shows.
const EventRecord kNewYear = Event("New Year", 1, 1, 1994, 8, 2, 3);

class TodaysCheck : public AppRunTest {
protected:
    void WriteFourEvents() { WriteEvents({kXmas, kBoxing, kSpring, kNewYear}); }
    // Both forms return 1 when the check found something, even if no dialog could then be shown
    // for it, and 0 when nothing was due or the list was refused.
    int CheckOneByOne() { return CheckTodaysEvents(kiv, kNoWindow); }
    int CheckInList() { return ShowDueEventList(kiv, kNoWindow); }
};

// Enter keeps an event: the focus starts on the default button "Don't Delete".
TEST_F(TodaysCheck, ShowsDueAndPendingEventsInRecordOrderAndKeepsThem) {
    WriteFourEvents();
    // The whole file is compared afterwards, header included, so looking at events and keeping
    // them must not change a single byte.
    std::vector<unsigned char> before = dir.ReadBytes("kiv.d8a");
    // Field 201 shows the position in the file, 1, 2 and then 4, because Spring is passed over. An
    // event for every year leaves the text after "Year" blank.
    int code = Run(R"(dialog DLG_SHOWDATE
expect caption "Event"
expect 204 "Xmas"
expect 203 "Month 12      Day 25      Year "
expect 202 "0"
expect 201 "1"
key enter
dialog DLG_SHOWDATE
expect 204 "Boxing"
expect 203 "Month 12      Day 27      Year 1993"
expect 202 "3"
expect 201 "2"
click 221
dialog DLG_SHOWDATE
expect 204 "New Year"
expect 201 "4"
click 221
)",
                   [&] { return CheckOneByOne(); });
    EXPECT_EQ(code, 1) << Transcript();
    EXPECT_EQ(dir.ReadBytes("kiv.d8a"), before);
    EXPECT_EQ(CountLines("dialog DLG_SHOWDATE \"Event\" system-modal"), 3);
}

TEST_F(TodaysCheck, SortByDateShowsTheEventsByTheirNextDate) {
    // Written in reverse order of date, so record order and date order cannot be confused: record
    // 3 has to come first and record 1 last.
    WriteEvents({kNewYear, kBoxing, kXmas});
    kiv.settings.Options.SortByDate = 1;
    int code = Run(R"(dialog DLG_SHOWDATE
expect 204 "Xmas"
expect 201 "3"
click 221
dialog DLG_SHOWDATE
expect 204 "Boxing"
click 221
dialog DLG_SHOWDATE
expect 204 "New Year"
expect 201 "1"
click 221
)",
                   [&] { return CheckOneByOne(); });
    EXPECT_EQ(code, 1) << Transcript();
}

TEST_F(TodaysCheck, DeleteOnlyFreesAndDeleteAndSaveCopiesFirst) {
    WriteFourEvents();
    // The old-event file must exist, if only with its header, because Delete and Save does not
    // create one, as the next test shows.
    WriteSaved({});
    // Escape does not close the dialog; the third event is kept.
    int code = Run(R"(dialog DLG_SHOWDATE
expect 204 "Xmas"
click 220
dialog DLG_SHOWDATE
expect 204 "Boxing"
click 210
dialog DLG_SHOWDATE
key escape
expect 204 "New Year"
click 221
)",
                   [&] { return CheckOneByOne(); });
    EXPECT_EQ(code, 1) << Transcript();
    std::vector<EventRecord> events = Events();
    // Stops the test before the indexing below if records are missing. Deleting frees a record
    // where it stands, so the count remains four.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], FreeEvent(1));
    EXPECT_EQ(events[1], FreeEvent(2));
    EXPECT_EQ(events[2], kSpring);
    EXPECT_EQ(events[3], kNewYear);
    // The old-event file gains the event as shown: in use, with its position.
    std::vector<unsigned char> saved = dir.ReadBytes("kiv.sav");
    // One header and one event: Boxing was copied through button 210, while Xmas, deleted through
    // 220, was not.
    ASSERT_EQ(saved.size(), 2 * kEventRecordSize);
    std::vector<unsigned char> copy(saved.begin() + kEventRecordSize, saved.end());
    EXPECT_EQ(copy, BytesOf(Numbered(kBoxing, 2)));
    // The choice is back at keep after the run, so an earlier deletion does not carry over to the
    // next event.
    EXPECT_EQ(kiv.events.DeleteChoice, DeleteChoiceKeep);
}

TEST_F(TodaysCheck, WithoutAnOldEventFileDeleteAndSaveStillDeletes) {
    WriteEvents({kXmas});
    // The script has no message step, so the absent file must not be reported, in contrast to a
    // file that is there but cannot be opened.
    int code = Run("dialog DLG_SHOWDATE\nclick 210\n", [&] { return CheckOneByOne(); });
    EXPECT_EQ(code, 1) << Transcript();
    EXPECT_EQ(Events()[0], FreeEvent(1));
    EXPECT_FALSE(std::filesystem::exists(dir.File("kiv.sav")));
}

TEST_F(TodaysCheck, NothingFoundIsToldOnlyWhenNoticeIsOn) {
    WriteEvents({kSpring});
    int code = Run(R"(message "Date Kiv" "No Events Were Located For\r\nDecember 25, 1993" icon information buttons ok
answer ok
)",
                   [&] { return CheckOneByOne(); });
    EXPECT_EQ(code, 0) << Transcript();

    // With the notice off, both forms must end without any dialog. The empty script leaves no step
    // that could answer one.
    kiv.settings.Options.Notice = 0;
    EXPECT_EQ(Run("", [&] { return CheckOneByOne(); }), 0) << Transcript();
    EXPECT_EQ(Run("", [&] { return CheckInList(); }), 0) << Transcript();
}

TEST_F(TodaysCheck, EventListOutOfRoomShowsNothingAndNoNotice) {
    WriteFourEvents();
    // Three events are due but the list holds one. None is shown, not even the one that fitted,
    // and the result is still 1, so running out of room is not mistaken for a day without events.
    kiv.store.EventList.capacity = 1;
    int code = Run(R"(message "Date Kiv" "It Appears You Ran Out Of Memory"
answer ok
)",
                   [&] { return CheckOneByOne(); });
    EXPECT_EQ(code, 1) << Transcript();
    EXPECT_EQ(CountLines("dialog DLG_SHOWDATE"), 0);
}

// A change that does not reach the disk is reported, and nothing is lost.
TEST_F(TodaysCheck, FailedWritesAreReported) {
    // Each case breaks a different step of a deletion: freeing the record, opening the old-event
    // file, and writing the copy into it.
    struct Case {
        const char* name;
        const char* button;
        const char* message;
        std::function<void(FaultyFiles&)> fault;
    } cases[] = {
        {"delete", "220", "Your Event Was NOT Deleted", [](FaultyFiles& f) { f.FailOn(FileOp::Write); }},
        {"copy refused", "210", "Your Event Was NOT Copied To The Old Event File",
         [](FaultyFiles& f) { f.FailOpen("kiv.sav"); }},
        {"copy short", "210", "Your Event Was NOT Copied To The Old Event File",
         [](FaultyFiles& f) { f.ShortWrite(30, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew for each case, before its fault is set, so no case sees what
        // the one before left behind.
        WriteEvents({kXmas});
        WriteSaved({});
        std::vector<unsigned char> saved = dir.ReadBytes("kiv.sav");
        faults.Clear();
        c.fault(faults);
        std::string script = std::string("dialog DLG_SHOWDATE\nclick ") + c.button + "\nmessage \"Date Kiv\" \"" +
                             c.message + "\" icon exclamation buttons ok\nanswer ok\n";
        EXPECT_EQ(Run(script, [&] { return CheckOneByOne(); }), 1) << Transcript();
        faults.Clear();
        // In all three cases the event must still be there. The copy comes before the deletion, so
        // a failed copy has to stop the deletion too.
        EXPECT_EQ(Events()[0], kXmas);
        // A copy cut short can leave part of a record in the file, so its bytes are compared only
        // in the other cases.
        if (std::string(c.name) != "copy short") {
            EXPECT_EQ(dir.ReadBytes("kiv.sav"), saved);
        }
    }
}

TEST_F(TodaysCheck, ListShowsTheLinesAndDeletesWhatIsChosen) {
    WriteFourEvents();
    WriteSaved({});
    int code = Run(R"(dialog DLG_MULTIDATES
expect caption "Current and Pending Events"
expect 103 "   M  D  Y    Notice"
expect 302 lines 3
expect 302 line 0 "   12 25      Xmas"
expect 302 line 1 "   12 27 1993 Boxing"
expect 302 line 2 "   1  1  1994 New Year"
key escape
select 302 1
dialog DLG_SHOWDATE
expect 201 "2"
click 210
dialog DLG_MULTIDATES
expect 302 lines 2
expect 302 line 1 "   1  1  1994 New Year"
select 302 0
dialog DLG_SHOWDATE
click 221
dialog DLG_MULTIDATES
expect 302 lines 2
click 1
)",
                   [&] { return CheckInList(); });
    EXPECT_EQ(code, 1) << Transcript();
    EXPECT_EQ(Events()[1], FreeEvent(2));
    EXPECT_EQ(Saved(), std::vector<EventRecord>{Numbered(kBoxing, 2)});
}

// The list is filled from one more read of the event file, however many lines it has, in
// the order the check put them (here by date, not by record).
TEST_F(TodaysCheck, ListIsFilledFromOneMoreReadOfTheEventFile) {
    WriteEvents({kNewYear, kSpring, kBoxing, kXmas});
    kiv.settings.Options.SortByDate = 1;
    // Counted before the run, so that only the opens made by the check and the list enter the
    // difference below.
    int opens = faults.Calls(FileOp::Open);
    int code = Run(R"(dialog DLG_MULTIDATES
expect 302 lines 3
expect 302 line 0 "   12 25      Xmas"
expect 302 line 1 "   12 27 1993 Boxing"
expect 302 line 2 "   1  1  1994 New Year"
click 1
)",
                   [&] { return CheckInList(); });
    EXPECT_EQ(code, 1) << Transcript();
    EXPECT_EQ(faults.Calls(FileOp::Open) - opens, 2);  // the check's scan, then the list's
}

TEST_F(TodaysCheck, ListClosesAfterItsLastLineIsDeleted) {
    WriteEvents({kSpring, kXmas});
    int code = Run(R"(dialog DLG_MULTIDATES
select 302 0
dialog DLG_SHOWDATE
click 220
)",
                   [&] { return CheckInList(); });
    EXPECT_EQ(code, 1) << Transcript();
    EXPECT_EQ(Events()[1], FreeEvent(2));
}

TEST_F(TodaysCheck, ListKeepsALineWhoseDeletionFailed) {
    WriteEvents({kXmas});
    // The deletion cannot be written, so the line must stay in the list, which would otherwise
    // close for lack of lines.
    faults.FailOn(FileOp::Write);
    int code = Run(R"(dialog DLG_MULTIDATES
select 302 0
dialog DLG_SHOWDATE
click 220
message "Date Kiv" "Your Event Was NOT Deleted"
answer ok
dialog DLG_MULTIDATES
expect 302 lines 1
click 1
)",
                   [&] { return CheckInList(); });
    EXPECT_EQ(code, 1) << Transcript();
    faults.Clear();
    EXPECT_EQ(Events()[0], kXmas);
}

TEST_F(TodaysCheck, ListWithNothingDueClosesAfterTheNotice) {
    WriteEvents({kSpring});
    // The list form gives the same notice as the single dialogs, and no DLG_MULTIDATES step
    // follows it.
    int code = Run(R"(message "Date Kiv" "No Events Were Located For\r\nDecember 25, 1993"
answer ok
)",
                   [&] { return CheckInList(); });
    EXPECT_EQ(code, 0) << Transcript();
}

TEST_F(TodaysCheck, ListOutOfRoomTellsAndCloses) {
    WriteFourEvents();
    // Here the list box is too small, two lines for three events. The dialog closes after the
    // message and shows no partial list.
    int code = Run(R"(listbox capacity 2
message "Date Kiv" "Out Of Memory" icon stop
answer ok
)",
                   [&] { return CheckInList(); });
    EXPECT_EQ(code, 1) << Transcript();
}

TEST_F(TodaysCheck, ListStaysOpenEmptyWhenTheEventListRunsOutOfRoom) {
    WriteFourEvents();
    // Here the check itself runs out of room, before any line is added. Unlike with a full list
    // box, the dialog stays open, empty, until the user closes it.
    kiv.store.EventList.capacity = 1;
    int code = Run(R"(message "Date Kiv" "It Appears You Ran Out Of Memory"
answer ok
dialog DLG_MULTIDATES
expect 302 lines 0
click 1
)",
                   [&] { return CheckInList(); });
    EXPECT_EQ(code, 1) << Transcript();
}

// Opened for an old event, the dialog offers "Continue" and "Quit", and neither deletes.
TEST_F(TodaysCheck, EventDialogForAnOldEventDeletesNothing) {
    for (const char* button : {"220", "221"}) {
        SCOPED_TRACE(button);
        // Set again for each button, because closing the dialog puts the mode back to none. In
        // this mode 220 reads "Quit" and must not delete, although it does so during the check.
        kiv.app.OperationMode = ModeViewSaved;
        kiv.store.CurrentEvent = kXmas;
        std::string script = std::string("dialog DLG_SHOWDATE\nexpect 221 \"Continue\"\nexpect 220 \"Quit\"\nclick ") +
                             button + "\n";
        EXPECT_EQ(Run(script, [&] { return ShowEventDialog(kiv, kNoWindow); }), 0) << Transcript();
        EXPECT_EQ(kiv.events.DeleteChoice, DeleteChoiceKeep);
        EXPECT_EQ(kiv.app.OperationMode, ModeNone);
    }
}

TEST_F(TodaysCheck, ListIsRefusedWhileAnotherFirstLevelDialogIsOpen) {
    WriteFourEvents();
    // With the first-level slot taken, the list returns 0 before any dialog opens, although three
    // events are due.
    ASSERT_TRUE(kiv.guards.Take(GuardSlot::FirstLevel));
    EXPECT_EQ(Run("", [&] { return CheckInList(); }), 0) << Transcript();
    EXPECT_EQ(CountLines("dialog"), 0);
}

TEST_F(TodaysCheck, EventDialogIsRefusedWhileOneIsOpen) {
    WriteEvents({kXmas});
    // This slot belongs to the event dialog and not to the check. The check still finds Xmas and
    // returns 1, but with no dialog there is no choice to delete, so the event is kept.
    ASSERT_TRUE(kiv.guards.Take(GuardSlot::SecondLevel));
    EXPECT_EQ(Run("", [&] { return CheckOneByOne(); }), 1) << Transcript();
    EXPECT_EQ(Events()[0], kXmas);
}

}  // namespace
}  // namespace kiv::testing
