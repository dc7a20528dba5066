// Calendar arithmetic: weekdays of years and months, leap years, month lengths, day counts
// and the ordering key of a date and time. Weekdays are 0 Sunday .. 6 Saturday.
#pragma once

#include <array>
#include <cstdint>

#include "store/store.h"

namespace kiv {

struct Date {
    std::int16_t year = 0;
    std::int8_t month = 0;  // 1..12
    std::int8_t day = 0;    // 1..31

    bool operator==(const Date&) const = default;
};

struct TimeOfDay {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
};

// The notice window of the due rule holds at most 14 dates, so an early notice above 14
// days counts as 14.
inline constexpr std::size_t kNoticeWindowSize = 14;

// One entry of YearTypeTable: the weekday of 1 January and whether the year is a leap year.
struct YearType {
    std::int16_t weekday = 0;
    std::int16_t leap = 0;

    bool operator==(const YearType&) const = default;
};

// The weekday questions know the years 1850 to 2080; other years answer as the nearest.
inline constexpr int kFirstCalendarYear = 1850;
inline constexpr int kLastCalendarYear = 2080;
inline constexpr std::size_t kYearIndexSize = kLastCalendarYear - kFirstCalendarYear + 1;  // 231

using YearTypeTableArray = std::array<YearType, 14>;
using YearIndexArray = std::array<std::uint8_t, kYearIndexSize>;

constexpr bool IsGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Weekday of 1 January of a Gregorian year (year 1 or later).
constexpr int GregorianNewYearWeekday(int year) {
    int y = year - 1;
    return (1 + y + y / 4 - y / 100 + y / 400) % 7;  // 1 January of year 1 was a Monday
}

// Entry k: weekday k without leap flag for k < 7, weekday k - 7 with leap flag for k >= 7.
constexpr YearTypeTableArray MakeYearTypeTable() {
    YearTypeTableArray table{};
    for (int k = 0; k < 14; ++k) {
        table[k].weekday = static_cast<std::int16_t>(k % 7);
        table[k].leap = static_cast<std::int16_t>(k >= 7 ? 1 : 0);
    }
    return table;
}

// One byte per year from 1850: its YearTypeTable entry.
constexpr YearIndexArray MakeYearIndex() {
    YearIndexArray index{};
    for (std::size_t i = 0; i < kYearIndexSize; ++i) {
        int year = kFirstCalendarYear + static_cast<int>(i);
        index[i] = static_cast<std::uint8_t>(GregorianNewYearWeekday(year) + (IsGregorianLeapYear(year) ? 7 : 0));
    }
    return index;
}

// Fills YearTypeTable and YearIndex of the store. (A fresh program holds them filled
// already, so nothing answers wrongly before start-up gets this far.)
void InitCalendarTables(Store store);

// The weekday of 1 January and the leap flag; years are clamped to 1850..2080.
YearType YearInfo(Store store, int year);

// The weekday of the 1st of the month. Clamps the month to 1..12 and the year to
// 1850..2080 and stores YearInfo of the year into info.
int FirstWeekdayOfMonth(Store store, int month, int year, YearType& info);

// Days in the month by info's leap flag; 5 for a month outside 1..12.
int MonthLength(int month, const YearType& info);

// Days in the month without leap years: 28 for February, 30 for April, June, September
// and November, 31 for every other value (outside 1..12 too).
constexpr int PlainMonthLength(int month) {
    switch (month) {
    case 2: return 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

// day + the days before the month (none for a month outside 2..12), minus 1 when flag is
// non-zero.
int DayNumber(int day, int month, int flag);

// The ordering key of a date and time in seconds from 1970, counting every year as 365
// days and every month as 30 (so the 31st and the next month's 1st tie). Kept in 64 bits
// so that dates after 6 February 2038 still order; wherever the value fits 32 bits it is
// the 32-bit key itself.
constexpr std::int64_t DateKey(const Date& date, const TimeOfDay& time) {
    return (static_cast<std::int64_t>(date.year) - 1970) * 31536000 +
           (static_cast<std::int64_t>(date.month) - 1) * 2592000 + (static_cast<std::int64_t>(date.day) - 1) * 86400 +
           static_cast<std::int64_t>(time.hour) * 3600 + static_cast<std::int64_t>(time.minute) * 60;
}

// Today's date, read from the clock now.
Date ReadToday(Store store);

}  // namespace kiv
