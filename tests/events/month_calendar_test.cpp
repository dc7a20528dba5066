/*
 * Checks the month calendar from its parts up to the running dialog. The first tests call plain
 * functions: a month is laid out into a grid of day cells, events then mark those cells, and
 * icons, spoken names, icon places, month steps and captions are worked out from the result. The
 * last ones run the dialog itself under a script, taking the month and year from the text in
 * kiv.events, which has to be set before the dialog is called.
 */
#include "events/month_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/calendar_commands.h"
#include "store/category.h"
#include "../support/app_run.h"

namespace kiv::testing {
namespace {

// Cells count from 0 in rows of seven starting on Sunday, so the first day's cell equals its
// weekday. For a valid month the last cell is the first plus the number of days less one.
struct LayoutRow {
    const char* name;
    int month, year;
    Date today;
    int firstCell, lastCell, todayCell;  // todayCell -1: no day is today
};

// 1 December 1993 was a Wednesday, so day 1 is in cell 3, day 31 in cell 33 and the 20th in cell 3
// + 19 = 22. January 1994 starts on a Saturday in cell 6 and ends in cell 36, which is in the
// sixth row.
TEST(MonthLayout, PlacesTheDaysFromTheWeekdayOfTheFirstAndMarksTodayOnlyInItsMonth) {
    const LayoutRow rows[] = {
        {"31 days from a Saturday use the sixth row", 1, 1994, {1993, 12, 20}, 6, 36, -1},
        {"February of a leap year", 2, 1996, {1996, 2, 10}, 4, 32, 9 + 4},
        {"February of a common year", 2, 1995, {1996, 2, 10}, 3, 30, -1},
        {"today in the current month", 12, 1993, {1993, 12, 20}, 3, 33, 3 + 19},
        {"the same month of another year", 12, 1994, {1993, 12, 20}, 4, 34, -1},
        {"month 13 has 5 days, laid out as December", 13, 1993, {1993, 12, 1}, 3, 7, -1},
        {"a year before 1850 is laid out as 1850", 3, 1700, {1993, 12, 1}, 5, 35, -1},
    };
    for (const LayoutRow& row : rows) {
        Program kiv;
        MonthGrid grid = LayOutMonth(kiv, row.month, row.year, row.today);
        std::vector<int> numbered;
        int todayCell = -1;
        for (int c = 0; c < kDayCellCount; ++c) {
            const DayCell& cell = grid.cells[static_cast<std::size_t>(c)];
            // A day of 0 is what tells an empty cell from a numbered one. Empty cells also carry a
            // weekday value of their own and no text.
            if (cell.day != 0) {
                numbered.push_back(c);
                EXPECT_EQ(cell.weekday, c % 7) << row.name;
                EXPECT_EQ(cell.day, c - row.firstCell + 1) << row.name;
            } else {
                EXPECT_EQ(cell.weekday, kEmptyCellWeekday) << row.name;
                EXPECT_EQ(DayCellText(cell), "") << row.name;
            }
            if (cell.today) todayCell = c;
        }
        // Has to stop the test here, as front() and back() must not be called on an empty vector.
        ASSERT_FALSE(numbered.empty()) << row.name;
        EXPECT_EQ(numbered.front(), row.firstCell) << row.name;
        EXPECT_EQ(numbered.back(), row.lastCell) << row.name;
        // Together with the first and last cell, the count proves that the days fill the range
        // without a gap.
        EXPECT_EQ(static_cast<int>(numbered.size()), row.lastCell - row.firstCell + 1) << row.name;
        EXPECT_EQ(todayCell, row.todayCell) << row.name;
    }
}

struct MarkRow {
    const char* name;
    std::vector<EventRecord> events;
    // The day whose cell is looked at, which need not be the event's own: for an event on day 32
    // it is 31, the last cell the event could have spilled into.
    int day;
    std::string icon;  // of that day's cell in December 1993
};

TEST(MonthMarks, EachDayShowsTheIconOfItsHighestPriorityEventTheFirstOfEqualOnes) {
    // With priorities 2 and 5 the later event replaces the first; with 3 and 3 the first one
    // stays. A month or year of 0 fits every month or year, but a day of 0 does not mark each day.
    const MarkRow rows[] = {
        {"the higher priority wins", {Event("a", 12, 8, 1993, 0, 2, 2), Event("b", 12, 8, 1993, 0, 6, 5)}, 8, "MEDICAL"},
        {"of equal priorities the first", {Event("a", 12, 8, 0, 0, 1, 3), Event("b", 12, 8, 0, 0, 5, 3)}, 8, "BILL"},
        {"priority 0 marks nothing", {Event("a", 12, 8, 1993, 0, 2, 0)}, 8, ""},
        {"every month and year", {Event("a", 0, 15, 0, 0, 9, 1)}, 15, "SPORTS"},
        {"another year marks nothing", {Event("a", 12, 8, 1992, 0, 2, 5)}, 8, ""},
        {"another month marks nothing", {Event("a", 11, 8, 1993, 0, 2, 5)}, 8, ""},
        {"an event of every day marks nothing", {Event("a", 12, 0, 0, 0, 2, 5)}, 1, ""},
        {"a free record marks nothing", {FreeEvent(1)}, 1, ""},
        {"an unknown category shows the notepad", {Event("a", 12, 8, 0, 0, 77, 1)}, 8, "NOTEPAD"},
        {"a day no month has", {Event("a", 0, 32, 0, 0, 2, 5)}, 31, ""},
    };
    for (const MarkRow& row : rows) {
        Program kiv;
        MonthGrid grid = LayOutMonth(kiv, 12, 1993, {1993, 12, 20});
        // Events go in one at a time in the order given, and that order decides between equal
        // priorities.
        for (const EventRecord& event : row.events) MarkEvent(grid, event, 12, 1993);
        int marked = 0;
        for (const DayCell& cell : grid.cells) {
            // Each day number occurs in one cell, so this picks a single cell. An icon in any
            // other cell, the empty ones included, counts as a stray mark.
            if (cell.day == row.day) EXPECT_EQ(std::string(DayCellIcon(cell)), row.icon) << row.name;
            else marked += DayCellIcon(cell).empty() ? 0 : 1;
        }
        EXPECT_EQ(marked, 0) << row.name << ": another day is marked";
    }
}

// What a screen reader says of a cell: the day and month, today, and its event's category.
TEST(MonthNames, EachCellSaysItsDayTodayAndItsEvent) {
    struct Row {
        DayCell cell;
        int month;
        const char* name;
    };
    // The name is built from up to three parts: the date, "today" and the event. Month 13 has no
    // name, so only the day number is left; the unknown category 77 is just "event"; and day 0
    // gives "no day" whatever else the cell holds.
    const Row rows[] = {
        {{5, false, 3, 2, CategoryMedical}, 1, "5 January, Medical/Dental"},
        {{5, false, 3, 0, CategoryNone}, 1, "5 January, no event"},
        {{20, true, 1, 0, CategoryNone}, 12, "20 December, today, no event"},
        {{25, true, 6, 3, CategoryMeeting}, 12, "25 December, today, Meeting/Appointment"},
        {{8, false, 3, 1, 77}, 12, "8 December, event"},
        {{0, false, kEmptyCellWeekday, 0, CategoryNone}, 12, "no day"},
        {{7, false, 3, 0, CategoryNone}, 13, "7, no event"},
    };
    for (const Row& row : rows) EXPECT_EQ(DayCellName(row.cell, row.month), row.name);
}

struct IconPlaceRow {
    const char* name;
    Size cell;
    Rect dayText;
    Rect place;
};

// The number sits at (6,5); the bevel is 2 wide and a pressed cell moves the icon one pixel
// down and right, so the icon must stay inside (2,2)-(W-3,H-3) and clear of the number.
TEST(MonthIconPlace, KeepsTheUsualPlaceWhereItFitsAndOtherwiseScalesTheIconIntoTheRoomBelowTheNumber) {
    // In the second row the room runs from the number's lower edge at 21 to 46 - 3 = 43, so the
    // icon of 32 pixels shrinks to 22 by 22. In the fourth the width decides: 24 - 3 - 2 = 19.
    const IconPlaceRow rows[] = {
        {"a tall cell keeps the full icon at its usual place", {60, 80}, {6, 5, 20, 21}, {11, 39, 43, 71}},
        {"the script desktop's cell: scaled to the room below the number", {42, 46}, {6, 5, 20, 21}, {9, 21, 31, 43}},
        {"the desktop's cell with a lower font", {42, 39}, {6, 5, 22, 18}, {11, 18, 29, 36}},
        {"a cell too narrow for the full icon is limited by its width", {24, 80}, {6, 5, 14, 13}, {2, 35, 21, 54}},
        {"a cell the number fills has no room left", {20, 20}, {6, 5, 20, 21}, {2, 21, 2, 21}},
    };
    for (const IconPlaceRow& row : rows) {
        Rect place = DayCellIconPlace(row.cell, row.dayText, {32, 32});
        EXPECT_EQ(place, row.place) << row.name;
        // An empty place means that no icon fits. Its position is not bound to the cell, as in the
        // last row, where top 21 is outside a height of 20, so the checks below do not apply.
        if (place.Width() == 0) continue;
        EXPECT_GE(place.left, 2) << row.name;
        EXPECT_GE(place.top, 2) << row.name;
        // The 1 added is the shift of a pressed cell, so the icon stays off the bevel in both
        // states.
        EXPECT_LE(place.right + 1, row.cell.cx - 2) << row.name;
        EXPECT_LE(place.bottom + 1, row.cell.cy - 2) << row.name;
        // Right and bottom edges are exclusive, so an icon starting at 21 directly below a number
        // ending at 21 does not overlap it.
        bool overlaps = place.left < row.dayText.right && place.right > row.dayText.left &&
                        place.top < row.dayText.bottom && place.bottom > row.dayText.top;
        EXPECT_FALSE(overlaps) << row.name;
        EXPECT_EQ(place.Width(), place.Height()) << row.name << ": a square icon stays square";
    }
}

TEST(MonthSteps, NextAndLastMonthCrossTheYearAndApplyToMonthsOutOfRange) {
    struct Row {
        ShownMonth from;
        int step;
        ShownMonth to;
    };
    // Going forward from 12 or 13 gives January of the next year, and going back from 1 or 0 gives
    // December of the year before. Month 13 steps back to 12 and month 0 forward to 1 within the
    // same year.
    const Row rows[] = {
        {{12, 1993}, +1, {1, 1994}}, {{1, 1994}, -1, {12, 1993}},  {{6, 1993}, +1, {7, 1993}},
        {{13, 1993}, +1, {1, 1994}}, {{13, 1993}, -1, {12, 1993}}, {{0, 1993}, +1, {1, 1993}},
        {{0, 1993}, -1, {12, 1992}},
    };
    for (const Row& row : rows) {
        ShownMonth to = StepMonth(row.from, row.step);
        EXPECT_EQ(to.month, row.to.month) << row.from.month << "/" << row.from.year << " " << row.step;
        EXPECT_EQ(to.year, row.to.year) << row.from.month << "/" << row.from.year << " " << row.step;
    }
    EXPECT_EQ(CalendarCaption(9, 1993), "September 1993");
    EXPECT_EQ(CalendarCaption(13, 1993), "Out Of Range 1993");
    EXPECT_EQ(CalendarCaption(0, -5), "Out Of Range -5");
}

class CalendarRun : public AppRunTest {};

// A day list that runs out of room says so and closes; the calendar stays open.
TEST_F(CalendarRun, ADayListOutOfRoomSaysSoAndCloses) {
    WriteEvents({Event("One", 12, 25, 0, 0, 2, 1), Event("Two", 12, 25, 1990, 0, 2, 1)});
    // The message comes while the day list is being filled, before the user can act in it, so the
    // script has no DLG_MULTIDATES step and goes on in the calendar.
    std::string script =
        "listbox capacity 1\n"
        "dialog DLG_MONTH\npress 27\n"
        "message \"Date Kiv\" \"Out Of Memory\" icon stop\nanswer ok\n"
        "dialog DLG_MONTH\nclick 2\n";
    int code = Run(script, [&] {
        kiv.events.CalendarMonthText = "12";
        kiv.events.CalendarYearText = "1993";
        MonthCalendarDialog(kiv, kNoWindow);
        return 0;
    });
    EXPECT_EQ(code, 0) << Transcript();
    // The transcript still records the day list, closed with result 0.
    EXPECT_EQ(CountLines("dialog DLG_MULTIDATES closed 0"), 1) << Transcript();
}

// The ends of the years a four-character year can hold: the calendar stays on its month.
TEST_F(CalendarRun, NextMonthAfterDecember9999StaysThere) {
    int code = Run("dialog DLG_MONTH\nclick 43\nexpect caption \"December 9999\"\nclick 2\n", [&] {
        kiv.events.CalendarMonthText = "12";
        kiv.events.CalendarYearText = "9999";
        MonthCalendarDialog(kiv, kNoWindow);
        return 0;
    });
    EXPECT_EQ(code, 0) << Transcript();
    // The quote after the name matches the line written on opening, with its caption, and not the
    // one on closing. One such line means the calendar was not opened a second time.
    EXPECT_EQ(CountLines("dialog DLG_MONTH \""), 1);
}

TEST_F(CalendarRun, OpensNothingWhileAFirstLevelDialogIsOpen) {
    int code = Run("", [&] {
        // The slot is held for the whole run, so both calls have to return without a dialog. The
        // script is empty, and the second call's 0 becomes the exit code.
        kiv.guards.Take(GuardSlot::FirstLevel);
        kiv.events.CalendarMonthText = "12";
        kiv.events.CalendarYearText = "1993";
        MonthCalendarDialog(kiv, kNoWindow);
        return SetSystemDateDialog(kiv, kNoWindow);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Lines().size(), 1u) << Transcript();  // only "exit 0"
}

}  // namespace
}  // namespace kiv::testing
