/*
 * Checks the store's calendar functions against the standard library's calendar and against values
 * worked out by hand. The fixture empties the two year tables and has InitCalendarTables fill them
 * before each of its tests, which then read them directly or through YearInfo and
 * FirstWeekdayOfMonth. The month length, day number and date key tests need no Program, as those
 * functions work from their arguments alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/program.h"
#include "store/calendar.h"

namespace kiv {
namespace {

// The weekday (0 Sunday) of a date by the standard library's own calendar.
int ChronoWeekday(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    // c_encoding counts Sunday as 0, as the tables do; iso_encoding would give 7 for it.
    return static_cast<int>(weekday{sys_days{std::chrono::year{year} / month / day}}.c_encoding());
}

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start from empty tables, so that the tests see what InitCalendarTables fills in.
        kiv.store.YearTypeTable = {};
        kiv.store.YearIndex = {};
        InitCalendarTables(kiv);
    }
    Program kiv;
};

TEST_F(CalendarTest, YearTypeTableHoldsEachWeekdayWithAndWithoutLeapFlag) {
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        // Entry k is a year starting on weekday k % 7, leap from entry 7 on: entry 13 is weekday 6
        // with leap 1.
        EXPECT_EQ(kiv.store.YearTypeTable[k].weekday, k % 7);
        EXPECT_EQ(kiv.store.YearTypeTable[k].leap, k >= 7 ? 1 : 0);
    }
}

TEST_F(CalendarTest, YearIndexMatchesTheGregorianCalendar) {
    EXPECT_EQ(kiv.store.YearIndex[0], 2);             // 1850: Tuesday
    EXPECT_EQ(kiv.store.YearIndex[1900 - 1850], 1);   // Monday, no leap year
    EXPECT_EQ(kiv.store.YearIndex[2000 - 1850], 13);  // Saturday, leap year
    for (int year = 1850; year <= 2080; ++year) {
        SCOPED_TRACE(year);
        bool leap = std::chrono::year{year}.is_leap();
        // The value is a position in YearTypeTable: the weekday of 1 January, plus 7 in a leap
        // year. 2000 gives 6 + 7 = 13, while 1900 is no leap year and gives 1 + 0.
        EXPECT_EQ(kiv.store.YearIndex[year - 1850], ChronoWeekday(year, 1, 1) + (leap ? 7 : 0));
    }
}

TEST_F(CalendarTest, YearInfoClampsToTheKnownYears) {
    struct Row {
        int year;
        int asYear;
    };
    // Without the clamp, year 0 would give index -1850. The rows hold both neighbours of the
    // range, both ends of a 16-bit year, and 1996 as a year that must pass unchanged.
    for (Row row : std::vector<Row>{{1849, 1850}, {0, 1850}, {-32768, 1850}, {2081, 2080}, {32767, 2080}, {1996, 1996}}) {
        SCOPED_TRACE(row.year);
        YearType info = YearInfo(kiv, row.year);
        EXPECT_EQ(info.weekday, ChronoWeekday(row.asYear, 1, 1));
        EXPECT_EQ(info.leap, std::chrono::year{row.asYear}.is_leap() ? 1 : 0);
    }
}

TEST_F(CalendarTest, FirstWeekdayOfMonthMatchesTheGregorianCalendar) {
    YearType info;
    // 1 January 2000 is weekday 6 and 31 + 29 days precede March, so (6 + 60) % 7 = 3. For 1900 it
    // is (1 + 59) % 7 = 4. The out parameter receives the type of the year, not of the month.
    EXPECT_EQ(FirstWeekdayOfMonth(kiv, 3, 2000, info), 3);
    EXPECT_EQ(info, (YearType{6, 1}));
    EXPECT_EQ(FirstWeekdayOfMonth(kiv, 3, 1900, info), 4);
    EXPECT_EQ(info, (YearType{1, 0}));
    for (int year = 1850; year <= 2080; ++year) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(testing::Message() << year << "-" << month);
            // ASSERT stops at the first wrong month; a broken table could otherwise report up to
            // 231 * 12 failures.
            ASSERT_EQ(FirstWeekdayOfMonth(kiv, month, year, info), ChronoWeekday(year, month, 1));
        }
    }
}

TEST_F(CalendarTest, FirstWeekdayOfMonthClampsMonthAndYear) {
    YearType info;
    EXPECT_EQ(FirstWeekdayOfMonth(kiv, 5, 1700, info), ChronoWeekday(1850, 5, 1));
    EXPECT_EQ(FirstWeekdayOfMonth(kiv, 5, 2200, info), ChronoWeekday(2080, 5, 1));
    EXPECT_EQ(FirstWeekdayOfMonth(kiv, 0, 2024, info), ChronoWeekday(2024, 1, 1));
    EXPECT_EQ(FirstWeekdayOfMonth(kiv, -100, 2024, info), ChronoWeekday(2024, 1, 1));
    EXPECT_EQ(FirstWeekdayOfMonth(kiv, 99, 2024, info), ChronoWeekday(2024, 12, 1));
    EXPECT_EQ(info, YearInfo(kiv, 2024));
}

TEST(MonthLengthTest, ByMonthAndLeapFlag) {
    const int plain[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(MonthLength(month, YearType{0, 0}), plain[month - 1]);
        EXPECT_EQ(MonthLength(month, YearType{0, 1}), month == 2 ? 29 : plain[month - 1]);
        EXPECT_EQ(PlainMonthLength(month), plain[month - 1]);
    }
    // Outside 1 to 12 the two functions differ: MonthLength answers 5, even with the leap flag,
    // and PlainMonthLength 31.
    for (int month : {0, 13, -1, 99, -128}) {
        SCOPED_TRACE(month);
        EXPECT_EQ(MonthLength(month, YearType{0, 1}), 5);
        EXPECT_EQ(PlainMonthLength(month), 31);
    }
}

TEST(DayNumberTest, AddsTheDaysBeforeTheMonth) {
    struct Row {
        int day, month, flag, expected;
    };
    // A nonzero flag takes one day off, whatever its value and in January too: 1 March is 31 + 28
    // + 1 = 60, or 59 with flag 1, and 31 December with flag 7 is 364. A month outside 1 to 12
    // adds no days.
    for (Row row : std::vector<Row>{{1, 1, 0, 1},
                                    {31, 1, 0, 31},
                                    {1, 2, 0, 32},
                                    {1, 3, 0, 60},
                                    {1, 3, 1, 59},
                                    {31, 12, 0, 365},
                                    {31, 12, 7, 364},
                                    {5, 1, 1, 4},
                                    {5, 0, 0, 5},
                                    {5, 13, 0, 5},
                                    {5, -3, 1, 4}}) {
        SCOPED_TRACE(testing::Message() << row.day << "/" << row.month << " flag " << row.flag);
        EXPECT_EQ(DayNumber(row.day, row.month, row.flag), row.expected);
    }
}

Date D(int year, int month, int day) {
    return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
}

TEST(DateKeyTest, CountsSecondsWith365DayYearsAnd30DayMonths) {
    EXPECT_EQ(DateKey(D(1970, 1, 1), {0, 0}), 0);
    EXPECT_EQ(DateKey(D(1970, 1, 2), {1, 1}), 86400 + 3600 + 60);
    EXPECT_EQ(DateKey(D(1971, 1, 1), {0, 0}), 31536000);
    EXPECT_EQ(DateKey(D(1970, 2, 1), {0, 0}), 2592000);
    // The year term is negative while the others still count up, which gives -345660. Twelve
    // 30-day months make only 360 days, so the last minute of 1969 lies four days and a minute
    // below key 0.
    EXPECT_EQ(DateKey(D(1969, 12, 31), {23, 59}), -31536000 + 11 * 2592000 + 30 * 86400 + 23 * 3600 + 59 * 60);
}

TEST(DateKeyTest, The31stTiesWithTheNextFirst) {
    // Both dates add 30 * 86400 = 2592000 seconds to the year, so the key alone can't tell them
    // apart.
    EXPECT_EQ(DateKey(D(2024, 1, 31), {8, 15}), DateKey(D(2024, 2, 1), {8, 15}));
    EXPECT_LT(DateKey(D(2024, 1, 30), {23, 59}), DateKey(D(2024, 1, 31), {0, 0}));
}

TEST(DateKeyTest, EqualsThe32BitKeyWhereverThatFits) {
    // The key of the 32-bit formula, wrapped as a signed 32-bit number would wrap.
    auto key32 = [](int y, int m, int d, int h, int min) {
        // Unsigned arithmetic wraps by definition, where signed overflow would be undefined.
        std::uint32_t v = static_cast<std::uint32_t>(y - 1970) * 31536000u +
                          static_cast<std::uint32_t>(m - 1) * 2592000u + static_cast<std::uint32_t>(d - 1) * 86400u +
                          static_cast<std::uint32_t>(h) * 3600u + static_cast<std::uint32_t>(min) * 60u;
        return static_cast<std::int32_t>(v);
    };
    // 1902 is the first year whose keys fit 32 bits: -68 * 31536000 = -2144448000. Steps of four
    // land exactly on 2038.
    for (int y = 1902; y <= 2038; y += 4) {
        for (int m = 1; m <= 12; ++m) {
            if (y == 2038 && m > 2) break;
            // 6 February 2038 at midnight is 11647 seconds short of the 32-bit maximum, so one
            // more day would not fit.
            int d = (y == 2038 && m == 2) ? 6 : 28;
            SCOPED_TRACE(testing::Message() << y << "-" << m);
            ASSERT_EQ(DateKey(D(y, m, d), {0, 0}), key32(y, m, d, 0, 0));
        }
    }
    EXPECT_EQ(DateKey(D(2038, 2, 6), {0, 0}), 2147472000);
}

TEST(DateKeyTest, DatesAfterFebruary2038StillOrder) {
    std::int64_t last32 = DateKey(D(2038, 2, 6), {0, 0});
    std::int64_t next = DateKey(D(2038, 2, 7), {0, 0});
    EXPECT_GT(next, std::numeric_limits<std::int32_t>::max());
    EXPECT_GT(next, last32);
    EXPECT_GT(DateKey(D(2080, 12, 31), {23, 59}), DateKey(D(2080, 12, 30), {0, 0}));
    EXPECT_LT(DateKey(D(-32768, 1, 1), {0, 0}), DateKey(D(1, 1, 1), {0, 0}));
}

}  // namespace
}  // namespace kiv
