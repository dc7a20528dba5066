/*
 * Checks when an event record counts as due, pending or not due on a given day. CheckEventDueOn
 * fills the open fields of a record from today, puts the resulting date and the days of early
 * notice before it in the store's NoticeWindow, and leaves the date's key at midnight in
 * EventDateKey. The table-driven tests therefore look at the answer and at what stays behind in
 * the store. A second table drives BuildNoticeWindowOn by itself, and two tests cover the variants
 * that take today from the program's clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/program.h"
#include "platform/clock.h"
#include "store/due_rules.h"
#include "store/store_state.h"

namespace kiv {
namespace {

Date D(int year, int month, int day) {
    // Braces refuse to narrow an int, hence the casts. Month and day must fit in 8 bits, which
    // leaves room for impossible dates such as month 99 or 31 April.
    return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
}

// Arguments go month, day, year, unlike D, which starts with the year. The record is in use, and
// the fields not set here keep their defaults.
EventRecord Event(int month, int day, int year, int earlyDays) {
    EventRecord r;
    r.notice = "event";
    r.inUse = 1;
    r.month = static_cast<std::int8_t>(month);
    r.day = static_cast<std::int8_t>(day);
    r.year = static_cast<std::int16_t>(year);
    r.earlyDays = static_cast<std::int8_t>(earlyDays);
    return r;
}

// One record, one day and the outcome. A month, day or year of 0 or less is open and matches
// whatever today has, so day -7 and year -32768 act like 0. earlyDays below 1 covers only the day
// itself, and above 14 it counts as 14.
struct DueCase {
    const char* name;
    int month, day, year, earlyDays;  // the record
    // Handed to the check directly, so these cases need neither a clock nor a Program.
    Date today;
    int expected;
    // Not always a real date: day 31 stays 31 in April and month 99 stays 99, because given fields
    // are not fitted to the calendar.
    Date resolved;  // entry 0 of the notice window
};

// The name ends the full test name, so it must be unique in the table and hold only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<DueCase>& info) { return info.param.name; }

// Instantiated under the prefix Resolution, so its cases form the suite Resolution/DueRuleTest,
// apart from the plain tests further down that use DueRuleTest as their suite name.
class DueRuleTest : public ::testing::TestWithParam<DueCase> {};

// Pending means that today is in the window but not its first entry. Day 20 with 6 days of notice
// fills 20 June back to 15 June, so 15 June is pending; with 5 days the window ends at 16 June and
// the answer is kNotDue. When a given day has passed and the month is open, the next month is
// taken, and after December also the next year if that is open.
TEST_P(DueRuleTest, ResolvesAndAnswers) {
    const DueCase& c = GetParam();
    StoreState store;
    int result = CheckEventDueOn(store, Event(c.month, c.day, c.year, c.earlyDays), c.today);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(store.NoticeWindow[0], c.resolved);
    // The key belongs to the resolved date, not to today, and is set for events that are not due
    // as well.
    EXPECT_EQ(store.EventDateKey, DateKey(c.resolved, TimeOfDay{0, 0}));
}

// One or more rows for every line of the resolution table, then early notice and bad
// field values.
INSTANTIATE_TEST_SUITE_P(
    Resolution, DueRuleTest,
    ::testing::Values(
        // Nothing given: every day.
        DueCase{"NoneIsDueToday", 0, 0, 0, 0, D(2024, 6, 15), kDueToday, D(2024, 6, 15)},
        DueCase{"NoneWithClearedYearIsDueToday", 0, 0, -1, 5, D(2024, 2, 29), kDueToday, D(2024, 2, 29)},
        // Year only: every day of that year.
        DueCase{"YearOnlyThisYearIsDue", 0, 0, 2024, 0, D(2024, 6, 15), kDueToday, D(2024, 6, 15)},
        DueCase{"YearOnlyNextYearPendingOn31Dec", 0, 0, 2025, 5, D(2024, 12, 31), kPending, D(2025, 1, 1)},
        DueCase{"YearOnlyNextYearPendingOn28Dec", 0, 0, 2025, 5, D(2024, 12, 28), kPending, D(2025, 1, 1)},
        DueCase{"YearOnlyNextYearNotOn27Dec", 0, 0, 2025, 5, D(2024, 12, 27), kNotDue, D(2025, 1, 1)},
        DueCase{"YearOnlyPastYear", 0, 0, 2023, 14, D(2024, 6, 15), kNotDue, D(2023, 1, 1)},
        // Month only: every day of that month.
        DueCase{"MonthOnlyDecemberOn10Dec", 12, 0, 0, 0, D(2024, 12, 10), kDueToday, D(2024, 12, 10)},
        DueCase{"MonthOnlyJanuaryPendingOn20Dec", 1, 0, 0, 14, D(2024, 12, 20), kPending, D(2025, 1, 1)},
        DueCase{"MonthOnlyNextMonthPending", 7, 0, 0, 3, D(2024, 6, 29), kPending, D(2024, 7, 1)},
        DueCase{"MonthOnlyOtherMonth", 3, 0, 0, 14, D(2024, 6, 15), kNotDue, D(2024, 3, 1)},
        // Day only: that day of every month.
        DueCase{"DayOnlyToday", 0, 15, 0, 0, D(2024, 6, 15), kDueToday, D(2024, 6, 15)},
        DueCase{"DayOnlyLaterThisMonthPending", 0, 20, 0, 6, D(2024, 6, 15), kPending, D(2024, 6, 20)},
        DueCase{"DayOnlyLaterThisMonthTooEarly", 0, 20, 0, 5, D(2024, 6, 15), kNotDue, D(2024, 6, 20)},
        DueCase{"DayOnlyPastRollsToNextMonth", 0, 3, 0, 5, D(2024, 6, 29), kPending, D(2024, 7, 3)},
        DueCase{"DayOnlyPastInDecemberRollsToJanuary", 0, 2, 0, 3, D(2024, 12, 31), kPending, D(2025, 1, 2)},
        DueCase{"DayOnly31stPendingOn30April", 0, 31, 0, 2, D(2024, 4, 30), kPending, D(2024, 4, 31)},
        DueCase{"DayOnly31stNeverDueOn30April", 0, 31, 0, 0, D(2024, 4, 30), kNotDue, D(2024, 4, 31)},
        // Month and day: that date every year.
        DueCase{"MonthDayToday", 1, 5, 0, 14, D(2025, 1, 5), kDueToday, D(2025, 1, 5)},
        DueCase{"MonthDay5JanPendingOn23Dec", 1, 5, 0, 14, D(2024, 12, 23), kPending, D(2025, 1, 5)},
        DueCase{"MonthDay5JanNotOn22Dec", 1, 5, 0, 14, D(2024, 12, 22), kNotDue, D(2025, 1, 5)},
        DueCase{"MonthDayPassedThisYear", 3, 1, 0, 14, D(2024, 6, 15), kNotDue, D(2024, 3, 1)},
        DueCase{"LeapYear1MarchPendingOn28Feb", 3, 1, 0, 3, D(2024, 2, 28), kPending, D(2024, 3, 1)},
        DueCase{"LeapYear1MarchPendingOn27Feb", 3, 1, 0, 3, D(2024, 2, 27), kPending, D(2024, 3, 1)},
        DueCase{"LeapYear1MarchNotOn29Feb", 3, 1, 0, 3, D(2024, 2, 29), kNotDue, D(2024, 3, 1)},
        DueCase{"LeapDayDueOn29Feb", 2, 29, 0, 0, D(2024, 2, 29), kDueToday, D(2024, 2, 29)},
        // Day and year: that day of every month of that year; the year never moves.
        DueCase{"DayYearLaterThisMonthPending", 0, 20, 2024, 6, D(2024, 6, 15), kPending, D(2024, 6, 20)},
        DueCase{"DayYearRollsMonthButKeepsYear", 0, 2, 2024, 3, D(2024, 12, 31), kNotDue, D(2024, 1, 2)},
        DueCase{"DayYearOtherYear", 0, 15, 2023, 0, D(2024, 6, 15), kNotDue, D(2023, 6, 15)},
        // Month and year: every day of that month of that year.
        DueCase{"MonthYearThisMonth", 6, 0, 2024, 0, D(2024, 6, 15), kDueToday, D(2024, 6, 15)},
        DueCase{"MonthYearNextMonthPending", 7, 0, 2024, 2, D(2024, 6, 30), kPending, D(2024, 7, 1)},
        DueCase{"MonthYearOtherYear", 6, 0, 2023, 0, D(2024, 6, 15), kNotDue, D(2023, 6, 15)},
        // All three: once.
        DueCase{"AllThreeToday", 6, 15, 2024, 0, D(2024, 6, 15), kDueToday, D(2024, 6, 15)},
        DueCase{"AllThreePendingAcrossYearEnd", 1, 3, 2025, 5, D(2024, 12, 30), kPending, D(2025, 1, 3)},
        DueCase{"AllThreeNextYear", 6, 15, 2025, 14, D(2024, 6, 15), kNotDue, D(2025, 6, 15)},
        // Early notice: n days fill the day itself and the n - 1 days before it.
        DueCase{"EarlyNotice0OnlyOnTheDay", 6, 16, 0, 0, D(2024, 6, 15), kNotDue, D(2024, 6, 16)},
        DueCase{"EarlyNotice1OnlyOnTheDay", 6, 16, 0, 1, D(2024, 6, 15), kNotDue, D(2024, 6, 16)},
        DueCase{"EarlyNotice1DueOnTheDay", 6, 16, 0, 1, D(2024, 6, 16), kDueToday, D(2024, 6, 16)},
        DueCase{"EarlyNotice2DayBefore", 6, 16, 0, 2, D(2024, 6, 15), kPending, D(2024, 6, 16)},
        DueCase{"EarlyNotice14ThirteenDaysBefore", 6, 28, 0, 14, D(2024, 6, 15), kPending, D(2024, 6, 28)},
        DueCase{"EarlyNotice14NotFourteenDaysBefore", 6, 29, 0, 14, D(2024, 6, 15), kNotDue, D(2024, 6, 29)},
        DueCase{"EarlyNotice127CountsAs14", 6, 28, 0, 127, D(2024, 6, 15), kPending, D(2024, 6, 28)},
        DueCase{"EarlyNotice127NoMoreThan14", 6, 29, 0, 127, D(2024, 6, 15), kNotDue, D(2024, 6, 29)},
        DueCase{"NegativeEarlyNoticeOnlyOnTheDay", 6, 15, 0, -5, D(2024, 6, 15), kDueToday, D(2024, 6, 15)},
        // Out-of-range values.
        DueCase{"Month99NeverComes", 99, 15, 0, 14, D(2024, 6, 15), kNotDue, D(2024, 99, 15)},
        DueCase{"DayMinus7IsEveryDay", 6, -7, 0, 0, D(2024, 6, 15), kDueToday, D(2024, 6, 15)},
        DueCase{"YearMinus32768IsEveryYear", 6, 15, -32768, 0, D(2024, 6, 15), kDueToday, D(2024, 6, 15)},
        DueCase{"Day99NeverComes", 0, 99, 0, 14, D(2024, 6, 30), kNotDue, D(2024, 6, 99)}),
    CaseName);

TEST(DueRuleTest, FreeRecordIsNeverDueAndClearsTheKey) {
    StoreState store;
    // The first check has to leave a nonzero key, or the zero expected below would prove nothing.
    ASSERT_EQ(CheckEventDueOn(store, Event(0, 0, 0, 0), D(2024, 6, 15)), kDueToday);
    ASSERT_NE(store.EventDateKey, 0);
    // Dated today, so that only the inUse field can keep it from being due.
    EventRecord free = Event(6, 15, 2024, 0);
    free.inUse = 0;
    EXPECT_EQ(CheckEventDueOn(store, free, D(2024, 6, 15)), kNotDue);
    EXPECT_EQ(store.EventDateKey, 0);
}

TEST(DueRuleTest, AnyNonZeroInUseCountsAsInUse) {
    // In use means not equal to 0. A test for 1 or for a positive value would lose these records.
    for (std::int16_t inUse : {std::int16_t{2}, std::int16_t{-1}, std::int16_t{-32768}}) {
        SCOPED_TRACE(inUse);
        StoreState store;
        EventRecord r = Event(0, 0, 0, 0);
        r.inUse = inUse;
        EXPECT_EQ(CheckEventDueOn(store, r, D(2024, 6, 15)), kDueToday);
    }
}

TEST(DueRuleTest, EveryDayEventKeyIsTodayAtMidnight) {
    StoreState store;
    // The answer is not needed here; the call is made for the key it leaves in the store.
    CheckEventDueOn(store, Event(0, 0, 0, 0), D(2030, 3, 9));
    EXPECT_EQ(store.EventDateKey, DateKey(D(2030, 3, 9), TimeOfDay{0, 0}));
}

// The window of 5 January with 14 days holds five days of January and 31 to 23 December. One
// minute before midnight on the 22nd is thus outside it, and the same record becomes pending once
// the clock passes midnight, with nothing else called in between.
TEST(DueRuleTest, CheckEventDueReadsTheClockAtTheMomentOfTheCall) {
    Program kiv;
    FakeClock clock(LocalTime{2024, 12, 22, 23, 59, 0, 0});
    // The program holds a plain pointer to this local clock, so advancing the clock is enough for
    // the next check to see the new time.
    kiv.platform.clock = &clock;
    EventRecord fifthOfJanuary = Event(1, 5, 0, 14);
    EXPECT_EQ(CheckEventDue(kiv, fifthOfJanuary), kNotDue);
    clock.Advance(60);  // midnight: 23 December
    EXPECT_EQ(CheckEventDue(kiv, fifthOfJanuary), kPending);
    // The clock is still in 2024, but 5 January has passed there, so the open year resolves to
    // 2025.
    EXPECT_EQ(kiv.store.EventDateKey, DateKey(D(2025, 1, 5), TimeOfDay{0, 0}));
}

// The window itself: entries, the step back over month and year ends, and its limits.
struct WindowCase {
    const char* name;
    // The fields as BuildNoticeWindowOn takes them, before open ones are filled in. A count below
    // 1 still yields the date itself, and a count above 14 yields 14 entries.
    int month, day, year, count;
    std::vector<Date> entries;  // the filled entries; the rest must be zero
};

std::string WindowName(const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; }

class NoticeWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(NoticeWindowTest, FillsTheDaysBefore) {
    const WindowCase& c = GetParam();
    StoreState store;
    store.NoticeWindow.fill(D(1, 1, 1));  // leftovers of an earlier check must go
    // This today matters only to the rows with open fields. The other rows give a whole date,
    // which must come through untouched.
    BuildNoticeWindowOn(store, c.month, c.day, c.year, c.count, D(2024, 6, 15));
    // Runs over the whole window, not just the expected entries, so that a leftover behind them is
    // found.
    for (std::size_t i = 0; i < store.NoticeWindow.size(); ++i) {
        SCOPED_TRACE(i);
        Date expected = i < c.entries.size() ? c.entries[i] : Date{0, 0, 0};
        EXPECT_EQ(store.NoticeWindow[i], expected);
    }
}

// Steps back use plain month lengths: from 1 March 2024 the window goes to 28 February and skips
// the 29th, though 2024 is a leap year. This is why the resolution table expects no notice on 29
// February for 1 March. From 1 January the step leads to 31 December of the year before, and from
// year 1 to year 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, NoticeWindowTest,
    ::testing::Values(
        WindowCase{"CountZeroHoldsTheDateOnly", 3, 10, 2024, 0, {D(2024, 3, 10)}},
        WindowCase{"NegativeCountHoldsTheDateOnly", 3, 10, 2024, -3, {D(2024, 3, 10)}},
        WindowCase{"CountOneHoldsTheDateOnly", 3, 10, 2024, 1, {D(2024, 3, 10)}},
        WindowCase{"OpenFieldsTakeToday", 0, 0, 0, 2, {D(2024, 6, 15), D(2024, 6, 14)}},
        WindowCase{"NegativeFieldsTakeToday", -1, -7, -32768, 1, {D(2024, 6, 15)}},
        WindowCase{"StepsBackOverTheYearEnd", 1, 2, 2025, 4, {D(2025, 1, 2), D(2025, 1, 1), D(2024, 12, 31), D(2024, 12, 30)}},
        WindowCase{"FebruaryAlwaysHas28Days", 3, 1, 2024, 3, {D(2024, 3, 1), D(2024, 2, 28), D(2024, 2, 27)}},
        WindowCase{"ThirtyDayMonthsStepBackTo30", 5, 1, 2024, 2, {D(2024, 5, 1), D(2024, 4, 30)}},
        WindowCase{"YearBelowOneBecomesZero", 1, 1, 1, 3, {D(1, 1, 1), D(0, 12, 31), D(0, 12, 30)}},
        WindowCase{"CountAbove14FillsFourteen",
                   1,
                   5,
                   2025,
                   40,
                   {D(2025, 1, 5), D(2025, 1, 4), D(2025, 1, 3), D(2025, 1, 2), D(2025, 1, 1), D(2024, 12, 31),
                    D(2024, 12, 30), D(2024, 12, 29), D(2024, 12, 28), D(2024, 12, 27), D(2024, 12, 26),
                    D(2024, 12, 25), D(2024, 12, 24), D(2024, 12, 23)}}),
    WindowName);

TEST(NoticeWindowTest, BuildNoticeWindowTakesTodayFromTheClock) {
    Program kiv;
    FakeClock clock(LocalTime{2031, 8, 9, 12, 0, 0, 6});
    kiv.platform.clock = &clock;
    // With the three fields open and a count of 1, the single entry can only come from the clock.
    BuildNoticeWindow(kiv, 0, 0, 0, 1);
    EXPECT_EQ(kiv.store.NoticeWindow[0], D(2031, 8, 9));
}

}  // namespace
}  // namespace kiv
