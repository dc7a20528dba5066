// The event list: Edit, Delete and View Old Events, the search questions before them.
#include <gtest/gtest.h>

#include "events/event_commands.h"
#include "events/event_list.h"
#include "events/events_state.h"
#include "events/search_dialogs.h"
#include "../support/app_run.h"
#include "store/category.h"

namespace kiv::testing {
namespace {

// Record 2 is free; 25 December 1993 is today.
const EventRecord kRent = Numbered(Event("Rent", 0, 15, 0), 1);
// Event takes the text, month, day, year, days of notice, category and priority. Numbered adds the
// record number the stored file is expected to carry, so whole records can be compared with what
// is read back.
const EventRecord kPayRent = Numbered(Event("Pay rent", 7, 4, 1993, 3, CategoryBill, 4), 3);
const EventRecord kBirthday = Numbered(Event("Birthday", 7, 20, 0, 5, CategoryBirthday, 3), 4);
// The year 93 is stored as it stands and is not the same as 1993. The search and sort tests below
// depend on that difference.
const EventRecord kSummer = Numbered(Event("Summer", 8, 1, 93), 5);

// The columns start at fixed places: record number at 0, month at 6, day at 9, year at 12, notice
// at 17 and text at 21. A month or year of 0 leaves its column blank, while a notice of 0 is
// printed.
const char* kRentLine = "1        15      0   Rent";
const char* kPayRentLine = "3     7  4  1993 3   Pay rent";
const char* kBirthdayLine = "4     7  20      5   Birthday";
const char* kSummerLine = "5     8  1  93   0   Summer";

class EventList : public AppRunTest {
protected:
    void WriteListed() { WriteEvents({kRent, FreeEvent(2), kPayRent, kBirthday, kSummer}); }
    // Runs a command the way the menu would and checks that it leaves no mode and no selected
    // record behind, whichever way its dialogs ended. The command itself returns nothing, so the 0
    // is only there for Run to hand back.
    int Command(void (*command)(Program&, WindowHandle)) {
        command(kiv, kNoWindow);
        EXPECT_EQ(kiv.app.OperationMode, ModeNone);
        EXPECT_EQ(kiv.app.SelectedRecord, -1);
        return 0;
    }
    // Builds the steps that compare the whole list box 302. The count comes first, so a surplus
    // line fails as well as a wrong one. Every step ends in a newline, so more steps can follow
    // directly. Within this fixture the name hides the inherited Lines() of the transcript.
    static std::string Lines(std::initializer_list<const char*> lines) {
        std::string steps = "expect 302 lines " + std::to_string(lines.size()) + "\n";
        int k = 0;
        for (const char* line : lines) steps += "expect 302 line " + std::to_string(k++) + " \"" + line + "\"\n";
        return steps;
    }
};

TEST_F(EventList, EditRewritesTheChosenLineInPlace) {
    WriteListed();
    // One edit passes through three dialogs, for the date, the category and the priority, and
    // accepting the last one returns to the list. Only the day is typed over, 4 to 5, and the line
    // must change where it stands and stay selected.
    std::string script =
        "dialog DLG_LISTDATE\nexpect caption \"Edit Event\"\n"
        "expect 103 \"Rec   M  D  Y    E   Notice\"\n" +
        Lines({kRentLine, kPayRentLine, kBirthdayLine, kSummerLine}) + R"(select 302 1
dialog DLG_EDITDATE
expect 116 "3"
expect 508 "Bill/Expenses"
type 114 "5"
click 1
dialog DLG_CATAGORY
expect 403 checked
click 1
dialog DLG_PRIORITY
expect 501 checked
click 1
dialog DLG_LISTDATE
expect 302 line 1 "3     7  5  1993 3   Pay rent"
expect 302 selected 1
expect 302 lines 4
click 2
)";
    EXPECT_EQ(Run(script, [&] { return Command(EditEventCommand); }), 0) << Transcript();
    // Only the day differs from the old record, so comparing the whole record also shows that
    // category, priority, notice and record number came through the three dialogs unchanged.
    EventRecord changed = kPayRent;
    changed.day = 5;
    EXPECT_EQ(Events()[2], changed);
}

// The arrows browse the list without opening anything; Enter, or a double-click, edits the
// line selected; a click still edits at once.
TEST_F(EventList, ArrowKeysOnlySelectEnterEditsTheLineAndAFailedEditIsReported) {
    WriteListed();
    // Writes fail until Clear() while reads still work, so the list fills as usual and only
    // storing the edit goes wrong.
    faults.FailOn(FileOp::Write);
    std::string script = R"(dialog DLG_LISTDATE
key down
expect 302 selected 0
key down
key down
key up
expect 302 selected 1
key left
key right
expect 302 selected 1
key enter
dialog DLG_EDITDATE
expect 113 "Pay rent"
type 113 "Not stored"
click 1
dialog DLG_CATAGORY
click 1
dialog DLG_PRIORITY
click 1
message "Date Kiv" "Your Event Was NOT Saved" icon exclamation
answer ok
dialog DLG_LISTDATE
expect 302 line 1 ")" + std::string(kPayRentLine) +
                         R"("
key up
doubleclick 302 0
dialog DLG_EDITDATE
expect 113 "Rent"
click 2
dialog DLG_LISTDATE
key escape
)";
    EXPECT_EQ(Run(script, [&] { return Command(EditEventCommand); }), 0) << Transcript();
    faults.Clear();
    // "Not stored" was accepted in all three dialogs, yet record 3 must still hold its old text,
    // just as the list line does.
    EXPECT_EQ(Events()[2], kPayRent);
}

TEST_F(EventList, SortByDateListsByTheNextDueDateAndKeepsPositionsAfterAnEdit) {
    WriteListed();
    kiv.settings.Options.SortByDate = 1;
    std::string script = "dialog DLG_LISTDATE\n" + Lines({kSummerLine, kPayRentLine, kBirthdayLine, kRentLine}) +
                         R"(select 302 0
dialog DLG_EDITDATE
type 110 "12"
type 114 "31"
type 111 "1999"
click 1
dialog DLG_CATAGORY
click 1
dialog DLG_PRIORITY
click 1
dialog DLG_LISTDATE
expect 302 line 0 "5     12 31 1999 0   Summer"
expect 302 line 1 ")" + std::string(kPayRentLine) +
                         "\"\nclick 2\n";
    EXPECT_EQ(Run(script, [&] { return Command(EditEventCommand); }), 0) << Transcript();
}

TEST_F(EventList, DeleteAndSaveThenViewOldEvents) {
    WriteListed();
    // The stored number 9 differs from the event's position in the file. The view below shows it
    // as 1, so the number listed there is the position and not the stored one.
    WriteSaved({Numbered(Event("Older", 1, 1, 1990), 9)});
    kiv.settings.Options.Search = 1;  // View Old Events never asks
    std::string script = R"(dialog DLG_SEARCH
click 1
dialog DLG_LISTDATE
expect caption "Delete Event"
select 302 2
dialog DLG_SHOWDATE
expect 204 "Birthday"
expect 201 "4"
click 210
dialog DLG_LISTDATE
)" + Lines({kRentLine, kPayRentLine, kSummerLine}) +
                         R"(click 2
)";
    EXPECT_EQ(Run(script, [&] { return Command(DeleteEventCommand); }), 0) << Transcript();
    // A deleted event leaves a free record with its number behind, so the records after it keep
    // their positions and numbers.
    EXPECT_EQ(Events()[3], FreeEvent(4));
    // The copy is appended after the event already saved and keeps record number 4 from the event
    // file.
    EXPECT_EQ(Saved(), (std::vector<EventRecord>{Numbered(Event("Older", 1, 1, 1990), 9), kBirthday}));

    // Though the search option is still on, the first step is already the list. Selecting a line
    // changes nothing here, and both lines remain.
    std::string view = R"(dialog DLG_LISTDATE
expect caption "View Save File"
expect 302 lines 2
expect 302 line 0 "1     1  1  1990 0   Older"
expect 302 line 1 "2     7  20      5   Birthday"
select 302 1
expect 302 lines 2
click 2
)";
    EXPECT_EQ(Run(view, [&] { return Command(ViewOldEventsCommand); }), 0) << Transcript();
    // The delete run did open DLG_SHOWDATE, so a count of 0 also relies on the transcript covering
    // the last Run alone.
    EXPECT_EQ(CountLines("dialog DLG_SHOWDATE"), 0);
}

TEST_F(EventList, DeletingTheOnlyLineClosesTheList) {
    WriteEvents({FreeEvent(1), kPayRent});
    // Button 221 keeps the event and leads back to the list with its line still there; 220 deletes
    // it. No list step follows the deletion, because a list without lines closes by itself.
    const char* script = R"(dialog DLG_LISTDATE
expect 302 lines 1
select 302 0
dialog DLG_SHOWDATE
click 221
dialog DLG_LISTDATE
select 302 0
dialog DLG_SHOWDATE
click 220
)";
    EXPECT_EQ(Run(script, [&] { return Command(DeleteEventCommand); }), 0) << Transcript();
    EXPECT_EQ(Events()[1], FreeEvent(2));
}

// A list line's record number is the one it carries, even where its first four
// characters read otherwise.
TEST_F(EventList, FilesBeyond9999RecordsActOnTheRightRecord) {
    std::vector<EventRecord> records;
    for (std::int32_t n = 1; n <= 10002; ++n) records.push_back(FreeEvent(n));
    // Record n is at index n - 1. The first four characters of "10000" read 1000, which is the
    // number of the other event, so a number cut to four characters would delete "Thousand" in
    // place of "Ten thousand".
    records[1000 - 1] = Numbered(Event("Thousand", 1, 1, 0), 1000);
    records[10000 - 1] = Numbered(Event("Ten thousand", 2, 2, 0), 10000);
    WriteEvents(records);
    const char* script = R"(dialog DLG_LISTDATE
expect 302 lines 2
expect 302 line 0 "1000  1  1       0   Thousand"
expect 302 line 1 "10000 2  2       0   Ten thousand"
select 302 1
dialog DLG_SHOWDATE
expect 204 "Ten thousand"
click 220
dialog DLG_LISTDATE
expect 302 lines 1
click 2
)";
    EXPECT_EQ(Run(script, [&] { return Command(DeleteEventCommand); }), 0) << Transcript();
    std::vector<EventRecord> after = Events();
    // The record that the cut number would have hit must be untouched.
    EXPECT_EQ(after[1000 - 1], records[1000 - 1]);
    EXPECT_EQ(after[10000 - 1], FreeEvent(10000));
}

TEST_F(EventList, SearchScopesChooseTheListedEvents) {
    WriteListed();
    kiv.settings.Options.Search = 1;
    // The button picks the part of the date in DLG_SEARCH and the value is typed in DLG_GETSEARCH.
    // Values compare as numbers: "07" finds month 7, while an empty text or "ab" counts as 0 and
    // finds only events stored with 0 in that part. So an empty month lists Rent but not the
    // events in July.
    struct Case {
        const char* name;
        int button;
        const char* value;
        std::vector<const char*> lines;
    } cases[] = {
        {"month 7", 110, "7", {kPayRentLine, kBirthdayLine}},
        {"month 07", 110, "07", {kPayRentLine, kBirthdayLine}},
        {"month empty is every month", 110, "", {kRentLine}},
        {"day 15", 114, "15", {kRentLine}},
        {"year 1993", 111, "1993", {kPayRentLine}},
        {"year 93 as stored", 111, "93", {kSummerLine}},
        {"year letters read as 0", 111, "ab", {kRentLine, kBirthdayLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Button 115 must be checked at the start of each case, although the case before chose
        // another one: the choice is not carried over to the next command.
        std::string script = "dialog DLG_SEARCH\nexpect 115 checked\nclick " + std::to_string(c.button) + "\nexpect " +
                             std::to_string(c.button) + " checked\nexpect 115 unchecked\nclick 1\ndialog DLG_GETSEARCH\n";
        // These are the fields for the order month, day, year. Another DateOrder puts the parts in
        // other fields, as the value dialog's test below shows.
        int field = c.button == 110 ? 304 : c.button == 114 ? 305 : 306;
        script += "type " + std::to_string(field) + " \"" + c.value + "\"\nclick 1\ndialog DLG_LISTDATE\n";
        script += "expect 302 lines " + std::to_string(c.lines.size()) + "\n";
        for (std::size_t k = 0; k < c.lines.size(); ++k)
            script += "expect 302 line " + std::to_string(k) + " \"" + c.lines[k] + "\"\n";
        script += "click 2\n";
        EXPECT_EQ(Run(script, [&] { return Command(EditEventCommand); }), 0) << Transcript();
        // The key keeps the text as typed, "07" and not "7", and is still there after the list has
        // closed.
        EXPECT_EQ(kiv.events.SearchKey, c.value);
    }
}

TEST_F(EventList, CancelledQuestionsShowNoList) {
    WriteListed();
    kiv.settings.Options.Search = 1;
    // Set beforehand so that a cancelled DLG_SEARCH can be told from one that stores its choice:
    // button 114 is clicked, but the scope must still be the year.
    kiv.events.SearchScope = ScopeYear;
    EXPECT_EQ(Run("dialog DLG_SEARCH\nclick 114\nclick 2\n", [&] { return Command(EditEventCommand); }), 0)
        << Transcript();
    EXPECT_EQ(kiv.events.SearchScope, ScopeYear);

    // Here the first question is accepted and the second one left with Escape. That resets both
    // the scope and the key, and the old "12" is there to make the clearing visible.
    kiv.events.SearchKey = "12";
    const char* script = "dialog DLG_SEARCH\nclick 111\nclick 1\ndialog DLG_GETSEARCH\nkey escape\n";
    EXPECT_EQ(Run(script, [&] { return Command(DeleteEventCommand); }), 0) << Transcript();
    EXPECT_EQ(kiv.events.SearchScope, ScopeNone);
    EXPECT_EQ(kiv.events.SearchKey, "");
    EXPECT_EQ(CountLines("dialog DLG_LISTDATE"), 0);
}

TEST_F(EventList, ValueDialogAsksThePartInItsPlaceForEachDateOrder) {
    struct Case {
        // Order 1 is month, day, year; 3 is day, month, year; 6 is year, month, day. The field is
        // the one at the place of the asked part: for order 3 the day comes first, so it is 304.
        std::int16_t order;
        std::int16_t scope;
        const char* labels[3];
        int field;
        const char* today;
    } cases[] = {
        {1, ScopeMonth, {"Month", "Day", "Year"}, 304, "12"},  {1, ScopeDay, {"Month", "Day", "Year"}, 305, "25"},
        {1, ScopeYear, {"Month", "Day", "Year"}, 306, "1993"}, {3, ScopeMonth, {"Day", "Month", "Year"}, 305, "12"},
        {3, ScopeDay, {"Day", "Month", "Year"}, 304, "25"},    {3, ScopeYear, {"Day", "Month", "Year"}, 306, "1993"},
        {6, ScopeMonth, {"Year", "Month", "Day"}, 305, "12"},  {6, ScopeDay, {"Year", "Month", "Day"}, 306, "25"},
        {6, ScopeYear, {"Year", "Month", "Day"}, 304, "1993"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + " " + std::to_string(c.scope));
        kiv.settings.DateOrder = c.order;
        kiv.events.SearchScope = c.scope;
        std::string script = "dialog DLG_GETSEARCH\nexpect caption \"Search Options\"\n";
        // Label 301 + k belongs to field 304 + k. Only the pair of the asked part is enabled, so
        // the user cannot fill in a part the search would ignore.
        for (int k = 0; k < 3; ++k) {
            int field = 304 + k;
            const char* state = field == c.field ? "enabled" : "disabled";
            script += "expect " + std::to_string(301 + k) + " \"" + c.labels[k] + "\"\n";
            script += "expect " + std::to_string(301 + k) + " " + state + "\n";
            script += "expect " + std::to_string(field) + " " + state + "\n";
        }
        script += "expect " + std::to_string(c.field) + " \"" + c.today + "\"\n";
        // The field takes two characters for a month or a day, four for a year.
        script += "type " + std::to_string(c.field) + " \"123456\"\nclick 1\n";
        EXPECT_EQ(Run(script, [&] { return SearchValueDialog(kiv, kNoWindow); }), 1) << Transcript();
        EXPECT_EQ(kiv.events.SearchKey, c.scope == ScopeYear ? "1234" : "12");
    }
}

TEST_F(EventList, FailuresWhileFilling) {
    // A missing file lists nothing and says nothing.
    EXPECT_EQ(Run("dialog DLG_LISTDATE\nexpect 302 lines 0\nclick 2\n", [&] { return Command(EditEventCommand); }), 0)
        << Transcript();

    WriteListed();
    // Four events do not fit into an event list of two. The list then opens empty after the
    // message; it does not show the part that fitted.
    kiv.store.EventList.capacity = 2;
    const char* outOfMemory = R"(message "Date Kiv" "It Appears You Ran Out Of Memory"
answer ok
dialog DLG_LISTDATE
expect 302 lines 0
click 2
)";
    EXPECT_EQ(Run(outOfMemory, [&] { return Command(EditEventCommand); }), 0) << Transcript();

    // With room again in the event list, only the list box is too small, three lines for four
    // events. This time the dialog closes after the message, so the script has no list step.
    kiv.store.EventList.capacity = 100;
    const char* noRoom = R"(listbox capacity 3
message "Date Kiv" "Out Of Memory" icon stop
answer ok
)";
    EXPECT_EQ(Run(noRoom, [&] { return Command(EditEventCommand); }), 0) << Transcript();
}

TEST_F(EventList, MatchesSearchByScope) {
    // Month, day and year all differ, so a scope that compared the wrong part would show up.
    EventRecord e = Event("x", 7, 4, 1993);
    EXPECT_TRUE(MatchesSearch(ScopeAll, 0, e));
    EXPECT_TRUE(MatchesSearch(ScopeMonth, 7, e));
    EXPECT_FALSE(MatchesSearch(ScopeMonth, 4, e));
    EXPECT_TRUE(MatchesSearch(ScopeDay, 4, e));
    EXPECT_TRUE(MatchesSearch(ScopeYear, 1993, e));
    // The year is compared as stored, without adding a century.
    EXPECT_FALSE(MatchesSearch(ScopeYear, 93, e));
    EXPECT_FALSE(MatchesSearch(ScopeNone, 0, e));
}

}  // namespace
}  // namespace kiv::testing
