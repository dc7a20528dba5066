// The texts of the event dialogs: date line, due list, event list, headers, today.
#include <gtest/gtest.h>

#include <string>

#include "events/event_format.h"
#include "../support/app_run.h"

namespace kiv::testing {
namespace {

// Compares the text lines of the event dialogs character by character, in the three date orders
// and for codes that are none of them, which are laid out as month, day, year. Two parameterized
// suites share one row type: one for the due list, one for the event list. Their columns matter
// because the headings are separate strings, and a later test reads both together to prove that
// the letters and numbers line up. The remaining tests cover the labelled date line and today's
// date in words.
constexpr std::int16_t kMdy = 1;
constexpr std::int16_t kDmy = 3;
constexpr std::int16_t kYmd = 6;

// Blanks, then text at the column, and so on: pieces in column order.
std::string At(std::initializer_list<std::pair<std::size_t, std::string>> pieces, std::size_t width = 0) {
    // The width is a minimum length. It matters for lines that end in blanks, which no piece would
    // otherwise produce.
    std::string line(width, ' ');
    for (const auto& [column, text] : pieces) {
        // The line grows before the text goes in, as replace throws when the column lies past the
        // end. The gap is filled with blanks: {3, "7"} on an empty line gives three blanks and a
        // 7.
        if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
        line.replace(column, text.size(), text);
    }
    return line;
}

// Both suites use this row. The event list also reads the record number from the event, while the
// due list shows none.
struct LineCase {
    const char* name;
    std::int16_t order;
    EventRecord event;
    std::string expected;
};

std::string CaseName(const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; }
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class DueLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DueLine, WritesEachShownPartAtItsColumn) {
    EXPECT_EQ(FormatDueLine(GetParam().order, GetParam().event), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DueLine,
    ::testing::Values(
        LineCase{"MonthDayYear", kMdy, Event("Xmas", 12, 25, 1993), At({{3, "12"}, {6, "25"}, {9, "1993"}, {14, "Xmas"}})},
        LineCase{"DayMonthYear", kDmy, Event("Xmas", 12, 25, 1993), At({{3, "25"}, {6, "12"}, {9, "1993"}, {14, "Xmas"}})},
        LineCase{"YearMonthDay", kYmd, Event("Xmas", 12, 25, 1993),
                 At({{3, "1993"}, {8, "12"}, {11, "25"}, {14, "Xmas"}})},
        LineCase{"OtherOrderAsMonthDayYear", 2, Event("Xmas", 12, 25, 1993),
                 At({{3, "12"}, {6, "25"}, {9, "1993"}, {14, "Xmas"}})},
        // A yearly event: blanks from column 7 to 13.
        LineCase{"YearlyEvent", kMdy, Event("Independence", 7, 4, 0), At({{3, "7"}, {6, "4"}, {14, "Independence"}})},
        LineCase{"EveryDayOfEveryMonth", kMdy, Event("Daily", 0, 0, 0), At({{14, "Daily"}})},
        LineCase{"OutOfRangePartsLeftBlank", kMdy, Event("Odd", 13, 32, -1), At({{14, "Odd"}})},
        LineCase{"OldYearStillShown", kMdy, Event("Old", 1, 2, 1988), At({{3, "1"}, {6, "2"}, {9, "1988"}, {14, "Old"}})},
        LineCase{"EmptyNotice", kMdy, Event("", 5, 6, 0), At({{3, "5"}, {6, "6"}}, 14)}),
    CaseName);

class EventLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(EventLine, WritesNumberDateAndEarlyNoticeOverBlanks) {
    const LineCase& c = GetParam();
    EXPECT_EQ(FormatEventLine(c.order, c.event.recordNumber, c.event), c.expected);
}

// The number starts at column 0, the date at 6, the early notice at 17 and the notice at 21. A
// zero month or year is left blank, but an early notice of 0 is written as 0. The number 12345
// fills columns 0 to 4, and the blank in column 5 still parts it from the month at 6.
INSTANTIATE_TEST_SUITE_P(
    Orders, EventLine,
    ::testing::Values(
        // Record 12, 4 July 1993, 3 days of notice, "Pay rent".
        LineCase{"MonthDayYear", kMdy, Numbered(Event("Pay rent", 7, 4, 1993, 3), 12), "12    7  4  1993 3   Pay rent"},
        LineCase{"YearMonthDay", kYmd, Numbered(Event("Pay rent", 7, 4, 1993, 3), 12), "12    1993 7  4  3   Pay rent"},
        LineCase{"DayMonthYear", kDmy, Numbered(Event("Pay rent", 7, 4, 1993, 3), 12), "12    4  7  1993 3   Pay rent"},
        // The 15th of every month, record 5, no early notice.
        LineCase{"FifteenthOfEveryMonth", kMdy, Numbered(Event("Rent", 0, 15, 0), 5), "5        15      0   Rent"},
        LineCase{"TwoDigitYearAsStored", kMdy, Numbered(Event("Ninety", 1, 1, 90), 1), "1     1  1  90   0   Ninety"},
        LineCase{"FourDigitRecordNumber", kMdy, Numbered(Event("Last", 12, 31, 2001, 14), 9999),
                 "9999  12 31 2001 14  Last"},
        // Beyond 9999 the number runs into column 4 and the columns stay where they are.
        LineCase{"FiveDigitRecordNumber", kMdy, Numbered(Event("More", 2, 3, 0), 12345), "12345 2  3       0   More"}),
    CaseName);

// This line has labels and no fixed columns: a shorter number pulls the rest to the left. A hidden
// part keeps its label and the blank after it, as in "Year ". The year 1988 is hidden here and
// 1989 shown, although the due list above does write 1988.
TEST(EventFormat, ShowDateLineFollowsTheOrderAndHidesPartsNotSet) {
    struct Case {
        std::int16_t order;
        EventRecord event;
        const char* expected;
    } cases[] = {
        {kMdy, Event("", 12, 25, 1993), "Month 12      Day 25      Year 1993"},
        {kDmy, Event("", 12, 25, 1993), "Day 25      Month 12      Year 1993"},
        {kYmd, Event("", 12, 25, 1993), "Year 1993      Month 12      Day 25"},
        {4, Event("", 12, 25, 1993), "Month 12      Day 25      Year 1993"},
        {kMdy, Event("", 7, 4, 1988), "Month 7      Day 4      Year "},
        {kMdy, Event("", 0, -3, 1989), "Month       Day       Year 1989"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatShowDateLine(c.order, c.event), c.expected);
    }
}

// Headings and lines share the list's fixed-pitch font: each heading letter stands at the
// column of the part it names in the lines below it.
TEST(EventFormat, HeadersPlaceTheirLettersOverTheirColumns) {
    EXPECT_EQ(DueListHeader(kMdy), At({{3, "M"}, {6, "D"}, {9, "Y"}, {14, "Notice"}}));
    EXPECT_EQ(DueListHeader(kDmy), At({{3, "D"}, {6, "M"}, {9, "Y"}, {14, "Notice"}}));
    EXPECT_EQ(DueListHeader(kYmd), At({{3, "Y"}, {8, "M"}, {11, "D"}, {14, "Notice"}}));
    // A code outside the three orders gets the same heading as month, day, year, to match what
    // FormatDueLine does with code 2.
    EXPECT_EQ(DueListHeader(5), DueListHeader(kMdy));

    EXPECT_EQ(EventListHeading(kMdy), At({{0, "Rec"}, {6, "M"}, {9, "D"}, {12, "Y"}, {17, "E"}, {21, "Notice"}}));
    EXPECT_EQ(EventListHeading(kDmy), At({{0, "Rec"}, {6, "D"}, {9, "M"}, {12, "Y"}, {17, "E"}, {21, "Notice"}}));
    EXPECT_EQ(EventListHeading(kYmd), At({{0, "Rec"}, {6, "Y"}, {11, "M"}, {14, "D"}, {17, "E"}, {21, "Notice"}}));

    // The same columns as the lines: 12/25/1993 with 3 days' notice, "Note".
    EventRecord event = Event("Note", 12, 25, 1993);
    event.earlyDays = 3;
    for (std::int16_t order : {kMdy, kDmy, kYmd}) {
        SCOPED_TRACE(order);
        std::string due = FormatDueLine(order, event), dueHeader = DueListHeader(order);
        std::string line = FormatEventLine(order, 7, event), heading = EventListHeading(order);
        // The search takes the first match, which works because M, D, Y and E stand once as
        // capitals in the headings; the e in "Rec" and "Notice" is lower case. A heading word with
        // one of these capitals would break it. A letter that is missing makes substr throw.
        for (auto [letter, number] : {std::pair{'M', "12"}, {'D', "25"}, {'Y', "1993"}}) {
            EXPECT_EQ(due.substr(dueHeader.find(letter), std::string_view(number).size()), number) << letter;
            EXPECT_EQ(line.substr(heading.find(letter), std::string_view(number).size()), number) << letter;
        }
        EXPECT_EQ(due.substr(dueHeader.find("Notice"), 4), "Note");
        EXPECT_EQ(line.substr(heading.find("Notice"), 4), "Note");
        // A single character is enough here because the early notice is one digit, written from
        // the left of its column.
        EXPECT_EQ(line[heading.find('E')], '3');
    }
}

TEST(EventFormat, TodayInWords) {
    EXPECT_EQ(FormatTodayText(Date{1993, 1, 5}), "January 5, 1993");
    EXPECT_EQ(FormatTodayText(Date{2024, 12, 31}), "December 31, 2024");
    // The blank is part of the returned name, so a caller that adds a day after it needs none of
    // its own. Months 0 and 13 give an empty text, which keeps numbers on either side of the range
    // from reading outside the names.
    EXPECT_EQ(MonthNameOf(9), "September ");
    EXPECT_EQ(MonthNameOf(0), "");
    EXPECT_EQ(MonthNameOf(13), "");
}

}  // namespace
}  // namespace kiv::testing
