/*
 * Checks the text of a time-log listing from the smallest piece up: the date, time and span
 * columns, the calendar arithmetic behind a span, the running total, and then whole listings. At
 * and Off build the records in memory, and each test compares returned values, so no log file or
 * window is involved and no state passes between tests. The listing tests depend on the column
 * widths and span rules that the earlier ones pin down, so a failure there is best looked at
 * first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "timelog/log_lines.h"
#include "timelog/timelog_state.h"

namespace kiv {
namespace {

// The action defaults to a log-on so that a case names one only when it matters; Off passes the
// log-off.
TimeLogRecord At(int year, int month, int day, int hour, int minute, std::int16_t action = ActionLogOn) {
    TimeLogRecord r;
    r.year = static_cast<std::int16_t>(year);
    r.month = static_cast<std::int8_t>(month);
    r.day = static_cast<std::int8_t>(day);
    r.hour = static_cast<std::uint8_t>(hour);
    r.minute = static_cast<std::uint8_t>(minute);
    r.action = action;
    return r;
}

TimeLogRecord Off(int year, int month, int day, int hour, int minute) {
    return At(year, month, day, hour, minute, ActionLogOff);
}

// The year is taken modulo 100 and each part is padded with a zero, so 2005 gives 05 and 2000
// gives 00. The date column therefore stays eight characters wide in every order.
TEST(LogDatePart, FollowsTheDateOrderWithTwoDigitParts) {
    struct Case {
        std::int16_t order;
        char separator;
        int year, month, day;
        const char* expected;
    } cases[] = {
        {3, '.', 1993, 9, 4, "04.09.93"},    // day-month-year
        {6, '-', 2005, 12, 31, "05-12-31"},  // year-month-day
        {1, '/', 1993, 9, 14, "09/14/93"},   // month-day-year
        {4, '/', 2000, 1, 2, "01/02/00"},    // any other order is month-day-year
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwoDigitDate(c.order, c.separator, c.year, c.month, c.day), c.expected) << c.expected;
}

// Both clocks fill ten characters, so the action column starts at the same place whichever is set.
// On the 12-hour clock, hours 0 and 12 both show as 12, and a one-digit hour gets a leading space:
// 13:05 becomes " 1:05 PM  ".
TEST(LogTimePart, TwelveAndTwentyFourHourClocks) {
    struct Case {
        int format;
        const char* separator;
        int hour, minute;
        const char* expected;
    } cases[] = {
        {0, ":", 0, 0, "12:00 AM  "},  {0, ":", 11, 59, "11:59 AM  "}, {0, ":", 12, 0, "12:00 PM  "},
        {0, ":", 13, 5, " 1:05 PM  "}, {0, ":", 8, 30, " 8:30 AM  "},  {0, ".", 23, 59, "11.59 PM  "},
        {1, ":", 9, 5, "0905      "},  {1, ":", 0, 0, "0000      "},   {1, ":", 13, 5, "1305      "},
        {2, ".", 12, 0, "1200      "},  // any iTime but 0 is the 24-hour clock, without separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogTimePart(c.format, c.separator, c.hour, c.minute), c.expected) << c.expected;
}

// Hours beyond five digits widen the column rather than being cut. Negative hours get the four
// spaces of a one-digit value, so -22 takes seven characters.
TEST(LogSpanPart, RightAlignsTheHoursInFiveCharacters) {
    struct Case {
        std::int64_t hours;
        std::int32_t minutes;
        const char* expected;
    } cases[] = {
        {3, 45, "    3:45"},    {12, 5, "   12:05"},      {123, 0, "  123:00"},   {1234, 59, " 1234:59"},
        {12345, 1, "12345:01"}, {123456, 0, "123456:00"}, {-22, 0, "    -22:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogSpanPart(HoursMinutes{c.hours, c.minutes}), c.expected) << c.expected;
}

// Spans count real time: month lengths, leap years and dates past 2038, in 64 bits.
TEST(LogSpan, CountsTheTrueCalendar) {
    // In the 1996 leap-year case, one hour is left of the 28th, the 29th adds 24 and the 1st adds
    // one, which makes 26. The century has 36525 days, or 876600 hours; in seconds that is
    // 3155760000, more than a signed 32-bit count can hold. A log-off before its log-on gives a
    // negative span, not zero.
    struct Case {
        const char* name;
        TimeLogRecord start, end;
        std::int64_t hours;
        std::int32_t minutes;
    } cases[] = {
        {"same day", At(1993, 9, 14, 8, 30), Off(1993, 9, 14, 12, 15), 3, 45},
        {"across midnight", At(1993, 9, 14, 23, 30), Off(1993, 9, 15, 0, 15), 0, 45},
        {"31st to the 1st", At(1993, 1, 31, 23, 0), Off(1993, 2, 1, 1, 0), 2, 0},
        {"28 February, common year", At(1993, 2, 28, 23, 0), Off(1993, 3, 1, 1, 0), 2, 0},
        {"28 February, leap year", At(1996, 2, 28, 23, 0), Off(1996, 3, 1, 1, 0), 26, 0},
        {"2000 is a leap year", At(2000, 2, 28, 12, 0), Off(2000, 3, 1, 12, 0), 48, 0},
        {"2100 is not", At(2100, 2, 28, 12, 0), Off(2100, 3, 1, 12, 0), 24, 0},
        {"year end", At(1999, 12, 31, 23, 0), Off(2000, 1, 1, 1, 0), 2, 0},
        {"through 2038", At(2038, 1, 19, 3, 0), Off(2038, 1, 19, 4, 30), 1, 30},
        {"a century, beyond 32 bits", At(2000, 1, 1, 0, 0), Off(2100, 1, 1, 0, 0), 876600, 0},
        {"clock set back", At(1993, 9, 14, 12, 0), Off(1993, 9, 14, 10, 0), -2, 0},
    };
    for (const Case& c : cases) {
        HoursMinutes span = SplitHoursMinutes(LogSpan(c.start, c.end));
        EXPECT_EQ(span, (HoursMinutes{c.hours, c.minutes})) << c.name;
    }
}

TEST(HoursMinutes, SplitTruncatesAndTotalsCarryMinutes) {
    // The 59 seconds are dropped, not rounded up to 3:46.
    EXPECT_EQ(SplitHoursMinutes(3 * 3600 + 45 * 60 + 59), (HoursMinutes{3, 45}));
    EXPECT_EQ(SplitHoursMinutes(-300), (HoursMinutes{0, -5}));

    HoursMinutes total;
    AddHoursMinutes({0, 40}, total);
    AddHoursMinutes({0, 35}, total);
    // 40 and 35 minutes make 75, carried as 1:15. The next two sums work the same way: 1:15 and
    // 2:59 give 4:14, and another 0:59 gives 5:13.
    EXPECT_EQ(total, (HoursMinutes{1, 15}));
    AddHoursMinutes({2, 59}, total);
    AddHoursMinutes({0, 59}, total);
    EXPECT_EQ(total, (HoursMinutes{5, 13}));
    // Negative minutes stay as they are.
    AddHoursMinutes({0, -20}, total);
    // Taking 20 minutes from 5:13 does not borrow an hour to give 4:53. The pair 5 and -7 stands
    // for the same 293 minutes.
    EXPECT_EQ(total, (HoursMinutes{5, -7}));
}

LogFormats TwelveHour() { return LogFormats{}; }

// A blank record adds no line of its own, so a log holding just that one lists like an empty one.
// The last argument only chooses the wording of the total.
TEST(LogLines, ANewLogListsOnlyTheTotal) {
    EXPECT_EQ(BuildLogLines({TimeLogRecord{}}, TwelveHour(), true),
              (std::vector<std::string>{"  ", "Total Computer Time - 0:00"}));
    EXPECT_EQ(BuildLogLines({}, TwelveHour(), false), (std::vector<std::string>{"  ", "Total Time - 0:00"}));
}

// The span at 13:40 is 0:40 because it runs from 13:00; had the second log-on replaced the first,
// it would be 0:10. The total adds 3:45, 0:40 and 0:35 to 5:00.
TEST(LogLines, EachLogOffClosesTheSpanOfTheFirstPendingLogOn) {
    std::vector<TimeLogRecord> log = {
        At(1993, 9, 14, 8, 30),   Off(1993, 9, 14, 12, 15),  // 3:45
        Off(1993, 9, 14, 12, 20),                            // no pending log-on: no span
        At(1993, 9, 14, 13, 0),   At(1993, 9, 14, 13, 30),   // the second does not move the start
        Off(1993, 9, 14, 13, 40),                            // 0:40
        At(1993, 9, 15, 8, 0),    Off(1993, 9, 15, 8, 35),   // 0:35
        At(1993, 9, 15, 9, 0),                               // still logged on: not counted
    };
    std::vector<std::string> expected = {
        "09/14/93   8:30 AM  Log on   ", "09/14/93  12:15 PM  Log off      3:45",
        "09/14/93  12:20 PM  Log off  ", "09/14/93   1:00 PM  Log on   ",
        "09/14/93   1:30 PM  Log on   ", "09/14/93   1:40 PM  Log off      0:40",
        "09/15/93   8:00 AM  Log on   ", "09/15/93   8:35 AM  Log off      0:35",
        "09/15/93   9:00 AM  Log on   ", "  ",
        "Total Computer Time - 5:00",
    };
    EXPECT_EQ(BuildLogLines(log, TwelveHour(), true), expected);
}

// The blank record is skipped in the middle of a log too, and the span is still counted across the
// month end: 23:00 on the 31st to 01:05 on the 1st is 2:05.
TEST(LogLines, TheRegionalFormatsShapeEveryLine) {
    LogFormats formats{3, '.', 1, ":"};
    std::vector<TimeLogRecord> log = {At(1993, 1, 31, 23, 0), Off(1993, 2, 1, 1, 5), TimeLogRecord{},
                                      At(1993, 2, 1, 9, 0, 7)};
    std::vector<std::string> expected = {
        "31.01.93  2300      Log on   ",
        "01.02.93  0105      Log off      2:05",
        "01.02.93  0900      Log on   ",  // an unknown action lists as a log-on
        "  ",
        "Total Time - 2:05",
    };
    EXPECT_EQ(BuildLogLines(log, formats, false), expected);
}

}  // namespace
}  // namespace kiv
