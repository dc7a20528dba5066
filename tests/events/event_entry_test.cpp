// Entering events: the chain of the event, category and priority dialogs, and Add Event.
#include <gtest/gtest.h>

#include "events/event_commands.h"
#include "events/event_entry.h"
#include "events/events_state.h"
#include "../support/app_run.h"
#include "store/category.h"

namespace kiv::testing {
namespace {

// Plays written scripts against the chain of event, category and priority dialogs, then checks the
// stored file, CurrentEvent and the pending category and priority. Adding stores an event once the
// priority dialog is accepted, then opens the event dialog again until something is cancelled.
// Editing goes through the chain once and returns 1 when accepted, 0 when cancelled. The dialogs
// hand the chosen category and priority on through the two pending values, so these have to be set
// before an edit and are cleared as the chain ends or is cancelled.
std::string Refused(const std::string& message) {
    return "message \"Event NOT Added\" \"" + message + "\" icon question buttons ok\nanswer ok\n";
}

class EventEntry : public AppRunTest {
protected:
    // AddEvents gives no result to compare, so a fixed 0 stands in for the value that Run passes
    // back.
    int Add() {
        AddEvents(kiv, kNoWindow);
        return 0;
    }
    // The event dialog on CurrentEvent, seeded as an edit seeds it.
    int Edit(const EventRecord& event) {
        kiv.store.CurrentEvent = event;
        // Both pending values must match the event. A priority left at 0 would let the category
        // dialog put in its preset, and a stale one would block it.
        kiv.events.PendingCategory = event.category;
        kiv.events.PendingPriority = event.priority;
        return EditEventDialog(kiv, kNoWindow);
    }
};

TEST_F(EventEntry, AddsEventsUntilACancelAndNamesEveryWrongField) {
    WriteEvents({});
    // Each refusal leaves the dialog open with its text, so the script retypes just the field at
    // fault. The year goes from -1 to 97, where 29 February does not exist, then to 96 with day
    // 28. Choosing Legal presets radio 500, which is changed to 504. The second event opens with
    // an empty notice and General's preset, so nothing of the first is carried over, and its
    // cancel in the last dialog ends the adding.
    std::string script = R"(dialog DLG_EDITDATE
expect caption "Add / Edit  Event"
expect 104 "Month"
expect 105 "Day"
expect 106 "Year"
expect 110 ""
expect 112 "0"
expect 116 ""
expect 507 ""
expect 508 ""
click 1
)" + Refused("No Event Was Entered") +
                         R"(type 113 "Pay the lawyer"
type 110 "13"
click 1
)" + Refused("Illegal Month Was Entered") +
                         R"(type 110 "2"
type 114 "32"
click 1
)" + Refused("Illegal Day Was Entered") +
                         R"(type 114 "29"
type 111 "-1"
click 1
)" + Refused("Illegal Year Was Entered") +
                         R"(type 111 "97"
click 1
)" + Refused("Illegal Date Format Entered") +
                         R"(type 111 "96"
type 114 "28"
type 112 "15"
click 1
)" + Refused("Illegal Early Event (0-14) Entered") +
                         R"(expect 113 "Pay the lawyer"
type 112 "3"
click 1
dialog DLG_CATAGORY
expect caption "Catagory"
expect 401 checked
expect 402 "Medical/Dental "
click 407
expect 407 checked
expect 401 unchecked
click 1
dialog DLG_PRIORITY
expect caption "Display Priority"
expect 507 "Legal/Court"
expect 500 checked
screen
click 504
expect 504 checked
expect 500 unchecked
click 1
dialog DLG_EDITDATE
expect 113 ""
type 113 "Second"
click 1
dialog DLG_CATAGORY
click 1
dialog DLG_PRIORITY
expect 507 "General/Misc."
expect 505 checked
click 2
)";
    EXPECT_EQ(Run(script, [&] { return Add(); }), 0) << Transcript();
    EXPECT_EQ(CountLines("  icon (86,16) LAW"), 1) << Transcript();
    // One record is expected: "Second" was cancelled before it was stored. Year 96 is kept as
    // 1996, and radio 504 stands for priority 2.
    EventRecord stored = Numbered(Event("Pay the lawyer", 2, 28, 1996, 3, CategoryLegal, 2), 1);
    EXPECT_EQ(Events(), std::vector<EventRecord>{stored});
    // The cancel has to clear both values, or the next event would open with the choices of this
    // one.
    EXPECT_EQ(kiv.events.PendingCategory, 0);
    EXPECT_EQ(kiv.events.PendingPriority, 0);
}

TEST_F(EventEntry, NewEventsFillAFreeRecordOrGoAtTheEndBySaveEventOrder) {
    // Day, year and early notice are left alone, so the stored event has 0 in all three.
    const char* addOne = R"(dialog DLG_EDITDATE
type 113 "New"
type 110 "5"
click 1
dialog DLG_CATAGORY
click 1
dialog DLG_PRIORITY
click 1
dialog DLG_EDITDATE
click 2
)";
    EventRecord kept = Event("Kept", 1, 2, 0);
    EventRecord added = Event("New", 5, 0, 0, 0, CategoryGeneral, 1);

    // The free record lies between two used ones, so filling it and adding at the end give
    // different files.
    WriteEvents({kept, FreeEvent(2), kept});
    EXPECT_EQ(Run(addOne, [&] { return Add(); }), 0) << Transcript();
    EXPECT_EQ(Events(), (std::vector<EventRecord>{kept, Numbered(added, 2), kept}));

    // With this option on, the free record stays free and the new event becomes the fourth, which
    // keeps the events in the order they were entered.
    kiv.settings.Options.SaveEventOrder = 1;
    WriteEvents({kept, FreeEvent(2), kept});
    EXPECT_EQ(Run(addOne, [&] { return Add(); }), 0) << Transcript();
    EXPECT_EQ(Events(), (std::vector<EventRecord>{kept, FreeEvent(2), kept, added}));
}

TEST_F(EventEntry, AnAddThatIsNotStoredIsReported) {
    WriteEvents({});
    // Set after WriteEvents, because the starting file has to be written before writes begin to
    // fail. The script then shows that a failed save does not end the adding: the event dialog
    // opens again after the message.
    faults.FailOn(FileOp::Write);
    const char* script = R"(dialog DLG_EDITDATE
type 113 "Lost?"
click 1
dialog DLG_CATAGORY
click 1
dialog DLG_PRIORITY
click 1
message "Date Kiv" "Your Event Was NOT Saved" icon exclamation buttons ok
answer ok
dialog DLG_EDITDATE
click 2
)";
    EXPECT_EQ(Run(script, [&] { return Add(); }), 0) << Transcript();
}

TEST_F(EventEntry, EditShowsTheStoredEventAndBuildsItAfresh) {
    kiv.settings.DateOrder = 3;
    EventRecord stored = Numbered(Event("Check-up", 12, 25, 1988, 20, CategoryMedical, 2), 7);
    // Filled so that it would show if the old record were copied. The expected record starts from
    // ClearEvent and takes neither these values nor the number 7.
    stored.reserved = {1, 2, 3};
    // Order 3 puts the day in the first field, 110, and the month in 114. The year 1988 is shown
    // blank and 20 early days as 14. Accepting the dialog stores what it shows, so the year
    // becomes 0 and the early notice 14, though nobody typed in either field.
    const char* script = R"(dialog DLG_EDITDATE
expect 104 "Day"
expect 105 "Month"
expect 106 "Year"
expect 110 "25"
expect 114 "12"
expect 111 ""
expect 112 "14"
expect 116 "7"
expect 507 "2"
expect 508 "Medical/Dental"
click 1
dialog DLG_CATAGORY
expect 402 checked
click 410
click 1
dialog DLG_PRIORITY
expect 507 "Vehicle/Travel"
expect 504 checked
click 1
)";
    EXPECT_EQ(Run(script, [&] { return Edit(stored); }), 1) << Transcript();
    EventRecord expected;
    ClearEvent(expected);
    expected.notice = "Check-up";
    expected.month = 12;
    expected.day = 25;
    expected.year = 0;
    expected.earlyDays = 14;
    expected.category = CategoryVehicle;
    expected.priority = 2;
    EXPECT_EQ(kiv.store.CurrentEvent, expected);
}

TEST_F(EventEntry, YearMonthDayPutsTheYearLeftInFourCharacters) {
    kiv.settings.DateOrder = 6;
    // Field 110 holds the year in this order and takes four characters, so "199412" is read as
    // 1994. The month is then typed in 114 and the day in 111.
    const char* script = R"(dialog DLG_EDITDATE
expect 104 "Year"
expect 106 "Day"
type 110 "199412"
type 114 "7"
type 111 "4"
type 113 "Trip"
click 1
dialog DLG_CATAGORY
click 1
dialog DLG_PRIORITY
click 1
)";
    EventRecord event;
    ClearEvent(event);
    EXPECT_EQ(Run(script, [&] { return Edit(event); }), 1) << Transcript();
    EXPECT_EQ(kiv.store.CurrentEvent.year, 1994);
    EXPECT_EQ(kiv.store.CurrentEvent.month, 7);
    EXPECT_EQ(kiv.store.CurrentEvent.day, 4);
}

TEST_F(EventEntry, ACancelAnywhereLeavesTheEventUnchanged) {
    EventRecord stored = Numbered(Event("Keep me", 3, 4, 1995, 2, CategoryBill, 4), 3);
    // The last two columns are the pending values after the cancel. Leaving the event dialog
    // changes neither, leaving the category dialog clears the category but keeps priority 4, and
    // leaving the priority dialog clears both.
    struct Case {
        const char* name;
        const char* script;
        std::uint16_t category;
        std::int16_t priority;
    } cases[] = {
        {"event dialog", "dialog DLG_EDITDATE\ntype 113 \"Changed\"\nclick 2\n", CategoryBill, 4},
        {"escape", "dialog DLG_EDITDATE\nkey escape\n", CategoryBill, 4},
        {"category", "dialog DLG_EDITDATE\nclick 1\ndialog DLG_CATAGORY\nclick 2\n", 0, 4},
        {"priority", "dialog DLG_EDITDATE\nclick 1\ndialog DLG_CATAGORY\nclick 1\ndialog DLG_PRIORITY\nclick 2\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.script, [&] { return Edit(stored); }), 0) << Transcript();
        // The first case types a new notice before it cancels, so this also shows that typed text
        // does not reach CurrentEvent before the whole chain is accepted.
        EXPECT_EQ(kiv.store.CurrentEvent, stored);
        EXPECT_EQ(kiv.events.PendingCategory, c.category);
        EXPECT_EQ(kiv.events.PendingPriority, c.priority);
    }
}

TEST_F(EventEntry, CategoryPresetsThePriorityOnlyWhenThereIsNone) {
    // The radio ids fall as the priority rises, but not evenly: 500 is 5, 501 is 4, 503 is 3, 504
    // is 2 and 505 is 1. The Legal row already has priority 2, so choosing General keeps 504 and
    // does not move to General's preset of 1.
    struct Case {
        std::uint16_t stored;
        std::int16_t storedPriority;
        int radio;
        const char* checked;
        std::int16_t priority;
    } cases[] = {
        {0, 0, 401, "505", 1},
        {0, 0, 407, "500", 5},
        {0, 0, 403, "501", 4},
        {0, 0, 406, "503", 3},
        {0, 0, 405, "504", 2},
        {0, 0, 402, "500", 5},
        {0, 0, 409, "505", 1},
        {0, 0, 410, "504", 2},
        {0, 0, 408, "503", 3},
        {0, 0, 404, "504", 2},
        {CategoryLegal, 2, 401, "504", 2},
        // A code no category has opens on General/Misc.
        {42, 0, 401, "505", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        EventRecord event = Event("Any", 1, 1, 0, 0, c.stored, c.storedPriority);
        // Legal is the one stored category here with a radio of its own. The codes 0 and 42 both
        // open on 401.
        std::string script = "dialog DLG_EDITDATE\nclick 1\ndialog DLG_CATAGORY\nexpect " +
                             std::string(c.stored == CategoryLegal ? "407" : "401") + " checked\nclick " +
                             std::to_string(c.radio) + "\nclick 1\ndialog DLG_PRIORITY\nexpect " + c.checked +
                             " checked\nclick 1\n";
        EXPECT_EQ(Run(script, [&] { return Edit(event); }), 1) << Transcript();
        EXPECT_EQ(kiv.store.CurrentEvent.priority, c.priority);
    }
}

TEST_F(EventEntry, EntryDialogIsRefusedWhileItIsOpen) {
    // With the guard already held, the edit returns 0 as a cancel does, and the script is empty
    // because no dialog should open.
    ASSERT_TRUE(kiv.guards.Take(GuardSlot::EventEntry));
    EventRecord event = Event("Any", 1, 1, 0);
    EXPECT_EQ(Run("", [&] { return Edit(event); }), 0) << Transcript();
}

}  // namespace
}  // namespace kiv::testing
