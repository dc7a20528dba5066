// The rules of a typed event: the checks in their order, the stored values, the tables.
#include <gtest/gtest.h>

#include <string>

#include "events/event_entry_rules.h"
#include "events/search_dialogs.h"
#include "../support/app_run.h"
#include "store/category.h"

namespace kiv::testing {
namespace {

// Feeds the five texts of an event form to CheckTypedEvent, which returns the message of the first
// problem, or nullptr after writing the parsed values into the record. A table row carries the
// texts with either the expected message or the expected numbers, and one parameterized test runs
// the rows, starting from a freshly cleared record. The remaining tests call the helpers directly:
// month lengths, the early-notice limits, the order of the date fields and the priority table. No
// state passes from one test to another.
struct TypedCase {
    const char* name;
    TypedEvent typed;
    const char* message;  // nullptr: accepted
    int month = 0, day = 0, year = 0, early = 0;
};

// GoogleTest builds the test name from this, so row names must be unique and made of letters,
// digits or underscores.
std::string CaseName(const ::testing::TestParamInfo<TypedCase>& info) { return info.param.name; }
// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of its raw bytes.
void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

// The defaults pass their own checks, so a row about the date can leave them out and any message
// it gets comes from the date.
TypedEvent Typed(const char* month, const char* day, const char* year, const char* early = "0",
                 const char* notice = "Notice") {
    return TypedEvent{month, day, year, early, notice};
}

class TypedEventCheck : public ::testing::TestWithParam<TypedCase> {};

// Several rows are wrong in more than one field to fix the order of the checks: month 13, day 32,
// year -1 and early 15 together report the month alone, and an empty notice comes before them all.
TEST_P(TypedEventCheck, ReportsTheFirstProblemOrStoresTheEvent) {
    const TypedCase& c = GetParam();
    EventRecord event;
    ClearEvent(event);
    // Marker values in fields the check has no business with; they must still be there after an
    // accepted event.
    event.category = 7;
    event.recordNumber = 99;
    const char* message = CheckTypedEvent(c.typed, event);
    if (c.message) {
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, c.message);
        // A refused row gives no expected numbers, so the comparisons below would mean nothing for
        // it.
        return;
    }
    // The streamed message is evaluated only when this assertion fails, and then it is not null.
    ASSERT_EQ(message, nullptr) << message;
    EXPECT_EQ(event.month, c.month);
    EXPECT_EQ(event.day, c.day);
    EXPECT_EQ(event.year, c.year);
    EXPECT_EQ(event.earlyDays, c.early);
    // Compared with the text exactly as typed: a notice of three blanks counts as a notice and is
    // kept untrimmed.
    EXPECT_EQ(event.notice, c.typed.notice);
    // Nothing else of the buffer is touched.
    EXPECT_EQ(event.category, 7);
    EXPECT_EQ(event.recordNumber, 99);
    EXPECT_EQ(event.inUse, 0);
}

// Numbers are read from the front of the text: "1a" is 1, " +3" is 3, "ab" and "" are 0. Zero
// stands for every month, day or year. The years 93, 95 and 96 are stored with 1900 added, while
// 90 and 100 stay as typed. That step comes before the leap test: 29 February "96" is accepted as
// 1996, "97" is refused as 1997.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedEventCheck,
    ::testing::Values(TypedCase{"February28", Typed("2", "28", "1993"), nullptr, 2, 28, 1993},
                      // 29 February only in a given leap year, the year as it is stored.
                      TypedCase{"February29InLeapYear", Typed("2", "29", "2028"), nullptr, 2, 29, 2028},
                      TypedCase{"February29In96Is1996", Typed("2", "29", "96"), nullptr, 2, 29, 1996},
                      TypedCase{"February29In2000", Typed("2", "29", "2000"), nullptr, 2, 29, 2000},
                      TypedCase{"February29OpenYear", Typed("2", "29", ""), "Illegal Date Format Entered"},
                      TypedCase{"February29In2027", Typed("2", "29", "2027"), "Illegal Date Format Entered"},
                      TypedCase{"February29In1900", Typed("2", "29", "1900"), "Illegal Date Format Entered"},
                      TypedCase{"February29In97Is1997", Typed("2", "29", "97"), "Illegal Date Format Entered"},
                      TypedCase{"February30InLeapYear", Typed("2", "30", "2028"), "Illegal Date Format Entered"},
                      TypedCase{"EveryMonth31st", Typed("0", "31", ""), nullptr, 0, 31, 0},
                      TypedCase{"April31Refused", Typed("4", "31", ""), "Illegal Date Format Entered"},
                      TypedCase{"FebruaryEveryDay", Typed("2", "0", ""), nullptr, 2, 0, 0},
                      TypedCase{"EmptyYearIsEveryYear", Typed("7", "4", ""), nullptr, 7, 4, 0},
                      TypedCase{"Year95Is1995", Typed("7", "4", "95"), nullptr, 7, 4, 1995},
                      TypedCase{"Year90AsTyped", Typed("7", "4", "90"), nullptr, 7, 4, 90},
                      TypedCase{"Year100AsTyped", Typed("7", "4", "100"), nullptr, 7, 4, 100},
                      TypedCase{"NegativeYear", Typed("7", "4", "-1"), "Illegal Year Was Entered"},
                      TypedCase{"LettersReadAsZero", Typed("ab", "4", ""), nullptr, 0, 4, 0},
                      TypedCase{"DigitsBeforeLetters", Typed("1a", "4", ""), nullptr, 1, 4, 0},
                      TypedCase{"Month13", Typed("13", "1", ""), "Illegal Month Was Entered"},
                      TypedCase{"NegativeMonth", Typed("-1", "1", ""), "Illegal Month Was Entered"},
                      TypedCase{"Day32", Typed("1", "32", ""), "Illegal Day Was Entered"},
                      TypedCase{"Early15", Typed("1", "1", "", "15"), "Illegal Early Event (0-14) Entered"},
                      TypedCase{"EarlyNegative", Typed("1", "1", "", "-1"), "Illegal Early Event (0-14) Entered"},
                      TypedCase{"EarlyEmptyIsZero", Typed("1", "1", "", ""), nullptr, 1, 1, 0, 0},
                      TypedCase{"Early14", Typed("1", "1", "", "14"), nullptr, 1, 1, 0, 14},
                      TypedCase{"BlankNoticeAccepted", Typed("1", "1", "", "0", "   "), nullptr, 1, 1, 0, 0},
                      // The notice is checked first, then month, day, year, date, early notice.
                      TypedCase{"EmptyNoticeBeforeAnything", Typed("13", "32", "-1", "15", ""), "No Event Was Entered"},
                      TypedCase{"MonthBeforeDay", Typed("13", "32", "-1", "15"), "Illegal Month Was Entered"},
                      TypedCase{"DayBeforeYear", Typed("1", "32", "-1", "15"), "Illegal Day Was Entered"},
                      TypedCase{"YearBeforeDate", Typed("2", "30", "-1", "15"), "Illegal Year Was Entered"},
                      TypedCase{"DateBeforeEarly", Typed("2", "30", "", "15"), "Illegal Date Format Entered"},
                      TypedCase{"LeadingBlanksAndSign", Typed(" +3", " 9", " 93"), nullptr, 3, 9, 1993}),
    CaseName);

TEST(EventEntryRules, ValidMonthDayKnowsTheMonthLengthsAndTheLeapDay) {
    // Indexed by month number, so slot 0 is a filler. February has 28 because the loop asks about
    // 2027, which is no leap year.
    const int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_TRUE(ValidMonthDay(month, lengths[month], 2027));
        EXPECT_FALSE(ValidMonthDay(month, lengths[month] + 1, 2027));
        // Day 0 means every day and fits any month.
        EXPECT_TRUE(ValidMonthDay(month, 0, 0));
    }
    // With no month given there is no shorter length to apply, so 31 is allowed. Nor does the leap
    // rule apply to day 29 in 2027, as it belongs to month 2 alone.
    EXPECT_TRUE(ValidMonthDay(0, 31, 0));
    EXPECT_TRUE(ValidMonthDay(0, 29, 2027));
    EXPECT_FALSE(ValidMonthDay(13, 1, 0));
    // The leap day: the Gregorian rule on a given year; never in an open one.
    EXPECT_TRUE(ValidMonthDay(2, 29, 2028));
    // 2400 divides by 400 and keeps its leap day; 2100 divides by 100 but not by 400 and has none.
    EXPECT_TRUE(ValidMonthDay(2, 29, 2400));
    EXPECT_FALSE(ValidMonthDay(2, 29, 2100));
    // Year 0 is an open year and needs its own test: the plain leap formula would accept it, since
    // 0 divides by 400.
    EXPECT_FALSE(ValidMonthDay(2, 29, 0));
    EXPECT_FALSE(ValidMonthDay(2, 30, 2028));
}

// Stored values are pulled into 0 to 14 for display, so 20 shows as 14. CheckTypedEvent treats
// typed text differently: it refuses 15 with a message.
TEST(EventEntryRules, ShownEarlyDaysAreLimitedToTheRange) {
    EXPECT_EQ(ShownEarlyDays(-5), 0);
    EXPECT_EQ(ShownEarlyDays(0), 0);
    EXPECT_EQ(ShownEarlyDays(14), 14);
    EXPECT_EQ(ShownEarlyDays(20), 14);
}

TEST(EventEntryRules, FieldsFollowTheDateOrder) {
    // The numbers are control ids. In the entry dialog the three fields from first to last are
    // 110, 114 and 111, so the middle one is not the middle number; the search dialog uses 304 to
    // 306 in sequence. Order 3 puts the day first, order 6 the year, and the codes 2 and 5 fall
    // back to month, day, year.
    struct Case {
        std::int16_t order;
        int month, day, year;
        const char* first;
    } entry[] = {{1, 110, 114, 111, "Month"},
                 {3, 114, 110, 111, "Day"},
                 {6, 114, 111, 110, "Year"},
                 {2, 110, 114, 111, "Month"}},
      search[] = {
          {1, 304, 305, 306, "Month"}, {3, 305, 304, 306, "Day"}, {6, 305, 306, 304, "Year"}, {5, 304, 305, 306, "Month"}};
    for (const Case& c : entry) {
        SCOPED_TRACE(c.order);
        DateFieldLayout layout = EditDateFieldLayout(c.order);
        EXPECT_EQ(layout.month, c.month);
        EXPECT_EQ(layout.day, c.day);
        EXPECT_EQ(layout.year, c.year);
        EXPECT_EQ(layout.labels[0], c.first);
    }
    for (const Case& c : search) {
        SCOPED_TRACE(c.order);
        DateFieldLayout layout = SearchFieldLayout(c.order);
        EXPECT_EQ(layout.month, c.month);
        EXPECT_EQ(layout.day, c.day);
        EXPECT_EQ(layout.year, c.year);
        EXPECT_EQ(layout.labels[0], c.first);
    }
}

TEST(EventEntryRules, PriorityRowFallsBackToGeneralOutsideTheCodes) {
    EXPECT_EQ(PriorityRowOf(CategoryLegal).presetPriority, 5);
    EXPECT_EQ(PriorityRowOf(CategoryLegal).radio, 407);
    // One code below the table, one just above its ten entries and the largest 16-bit value. All
    // must land on the General row, not outside the table.
    for (std::uint16_t code : {0, 11, 0xFFFF}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(PriorityRowOf(code).code, CategoryGeneral);
        EXPECT_EQ(PriorityRowOf(code).presetPriority, 1);
    }
    EXPECT_EQ(CategoryChoices().size(), 10u);
}

}  // namespace
}  // namespace kiv::testing
