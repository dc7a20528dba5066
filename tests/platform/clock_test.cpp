/*
 * Checks the calendar arithmetic of the clock from three sides: text parsed into a LocalTime, a
 * FakeClock moved by seconds or set outright, and the clock chosen from the KIV_CLOCK variable.
 * Results are compared as one line of text that also holds the weekday, so a wrong weekday fails a
 * test just as a wrong date does. Hand-picked edge dates cover leap years and range limits, and a
 * long day-by-day walk compares the same arithmetic with the C library.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "scoped_env.h"

namespace kiv {
namespace {

// The weekday is left as LocalTime initialises it. The clock has to work it out from the date:
// At(2024, 1, 1) sets none, yet the expected texts below end in w1.
LocalTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// The digit after w counts from Sunday as 0, so 2023-12-31 ends in w0 and 2024-01-01 in w1. A
// four-digit year gives 22 characters, well inside the buffer.
std::string Text(const LocalTime& t) {
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d w%d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.weekday);
    return out;
}

TEST(ParseClockTextTest, AcceptsValidTimesWithTheirWeekday) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // 2000 is divisible by 400 and so has a 29 February. The last two rows are the first and last
    // dates accepted here, years 1 and 9999. The text carries no seconds, so they come out as 00.
    for (Case c :
         {Case{"2024-02-29 23:59", "2024-02-29 23:59:00 w4"}, Case{"1999-12-31 00:00", "1999-12-31 00:00:00 w5"},
          Case{"2000-02-29 12:30", "2000-02-29 12:30:00 w2"}, Case{"1970-01-01 00:00", "1970-01-01 00:00:00 w4"},
          Case{"2038-01-19 03:14", "2038-01-19 03:14:00 w2"}, Case{"1900-01-01 08:00", "1900-01-01 08:00:00 w1"},
          Case{"0001-01-01 00:00", "0001-01-01 00:00:00 w1"}, Case{"9999-12-31 23:59", "9999-12-31 23:59:00 w5"}}) {
        SCOPED_TRACE(c.text);
        LocalTime t;
        ASSERT_TRUE(ParseClockText(c.text, t));
        EXPECT_EQ(Text(t), c.expected);
    }
}

TEST(ParseClockTextTest, RejectsAnythingElseAndLeavesTheResultAlone) {
    // The form is strict to the character. Signs, a leading blank and one-digit fields, which a
    // scanf-like parser would let through, are refused, and so are trailing characters. 2100 is
    // divisible by 100 but not by 400, so it has no 29 February.
    for (const char* text :
         {"2023-02-29 10:00", "2100-02-29 10:00", "2024-13-01 00:00", "2024-00-10 00:00", "2024-04-31 00:00",
          "2024-01-00 00:00", "2024-01-01 24:00", "2024-01-01 23:60", "0000-01-01 00:00", "2024-1-01 00:00",
          "2024-01-01T00:00", "2024-01-01 00:00 ", " 2024-01-01 00:00", "2024-01-01 0a:00", "+024-01-01 00:00",
          "2024-01-01 -1:00", "2024-01-01", "", "2024-01-01 00:00:00"}) {
        SCOPED_TRACE(text);
        // Starts from a date that no row contains, so a parser that stores fields before it has
        // checked them all would show up here.
        LocalTime t = At(1991, 7, 4, 5, 6, 7);
        EXPECT_FALSE(ParseClockText(text, t));
        EXPECT_EQ(Text(t), Text(At(1991, 7, 4, 5, 6, 7)));
    }
}

TEST(FakeClockTest, AdvanceCrossesMonthYearAndLeapDays) {
    struct Case {
        LocalTime start;
        std::int64_t seconds;
        const char* expected;
    };
    // The same step lands differently by year: 60 seconds after 23:59 on 28 February is the 29th
    // in 2024 but 1 March in 2023. A whole 2024 takes 366 days. Negative steps must borrow across
    // midnight, month and year, and the last row goes below 1970, where the count of seconds is
    // negative.
    const Case cases[] = {
        {At(2023, 12, 31, 23, 59, 30), 30, "2024-01-01 00:00:00 w1"},
        {At(2024, 1, 1, 0, 0, 0), -1, "2023-12-31 23:59:59 w0"},
        {At(2024, 2, 28, 23, 59, 0), 60, "2024-02-29 00:00:00 w4"},
        {At(2024, 2, 29, 12, 0, 0), 86400, "2024-03-01 12:00:00 w5"},
        {At(2023, 2, 28, 23, 59, 0), 60, "2023-03-01 00:00:00 w3"},
        {At(2100, 2, 28, 12, 0, 0), 86400, "2100-03-01 12:00:00 w1"},
        {At(2000, 2, 28, 12, 0, 0), 86400, "2000-02-29 12:00:00 w2"},
        {At(2024, 3, 1, 0, 0, 0), -60, "2024-02-29 23:59:00 w4"},
        {At(2024, 4, 30, 23, 0, 0), 3600, "2024-05-01 00:00:00 w3"},
        {At(2024, 1, 1, 0, 0, 0), 366LL * 86400, "2025-01-01 00:00:00 w3"},
        {At(1970, 1, 1, 0, 0, 0), -86400, "1969-12-31 00:00:00 w3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.start) + " + " + std::to_string(c.seconds));
        FakeClock clock(c.start);
        clock.Advance(c.seconds);
        EXPECT_EQ(Text(clock.Now()), c.expected);
    }
}

// Every day of three centuries against the C library's own calendar.
TEST(FakeClockTest, DatesAndWeekdaysAgreeWithTheCLibraryDayByDay) {
    // 110000 days reach into 2201, so the walk passes February of 1900, 2100 and 2200, which have
    // no leap day, and of 2000, which has one. Starting at noon keeps each step of 86400 seconds
    // at the same hour.
    FakeClock clock(At(1900, 1, 1, 12, 0, 0));
    for (std::int64_t day = 0; day < 110000; ++day) {
        // gmtime_r applies no time zone or daylight saving, which matches Seconds() counting the
        // clock's fields as they stand.
        std::time_t seconds = static_cast<std::time_t>(clock.Seconds());
        std::tm expected{};
        ASSERT_NE(gmtime_r(&seconds, &expected), nullptr);
        LocalTime now = clock.Now();
        // tm_year counts from 1900 and tm_mon from 0. ASSERT stops at the first day that differs
        // instead of reporting each later one too.
        ASSERT_EQ(now.year, expected.tm_year + 1900) << day;
        ASSERT_EQ(now.month, expected.tm_mon + 1) << day;
        ASSERT_EQ(now.day, expected.tm_mday) << day;
        ASSERT_EQ(now.weekday, expected.tm_wday) << day;
        ASSERT_EQ(now.hour, 12);
        clock.Advance(86400);
    }
}

TEST(FakeClockTest, SetDateKeepsTheTimeOfDayAndRefusesDaysThatDoNotExist) {
    FakeClock clock(At(2024, 5, 17, 13, 45, 30));
    EXPECT_TRUE(clock.SetDate(2024, 2, 29));
    EXPECT_EQ(Text(clock.Now()), "2024-02-29 13:45:30 w4");
    // One bad date for each reason: no leap day, no such month, a month of 30 days, and year 0.
    for (auto [y, m, d] :
         {std::tuple{2023, 2, 29}, std::tuple{2024, 13, 1}, std::tuple{2024, 6, 31}, std::tuple{0, 1, 1}}) {
        EXPECT_FALSE(clock.SetDate(y, m, d));
    }
    EXPECT_EQ(Text(clock.Now()), "2024-02-29 13:45:30 w4");
}

TEST(FakeClockTest, StandsStillUntilMovedAndSetReplacesTheTime) {
    FakeClock clock(At(2024, 1, 1, 8, 0, 0));
    EXPECT_EQ(Text(clock.Now()), Text(clock.Now()));
    clock.Set(At(1995, 6, 15, 23, 59, 59));
    EXPECT_EQ(Text(clock.Now()), "1995-06-15 23:59:59 w4");
    // Seconds() counts from 1970-01-01 00:00, so one day later is 86400.
    EXPECT_EQ(FakeClock(At(1970, 1, 2)).Seconds(), 86400);
}

class ClockFromEnvironmentTest : public ::testing::Test {
protected:
    testing::ScopedEnv env;
};

TEST_F(ClockFromEnvironmentTest, KivClockStartsAFakeClock) {
    env.Set("KIV_CLOCK", "2024-12-31 23:58");
    auto clock = MakeClockFromEnvironment();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(Text(clock->Now()), "2024-12-31 23:58:00 w2");
    // The factory returns a general clock pointer; the cast reaches Advance without taking
    // ownership. 120 seconds from 23:58 end exactly at midnight of the new year.
    auto* fake = dynamic_cast<FakeClock*>(clock.get());
    ASSERT_NE(fake, nullptr);
    fake->Advance(120);
    EXPECT_EQ(Text(clock->Now()), "2025-01-01 00:00:00 w3");
}

TEST_F(ClockFromEnvironmentTest, InvalidKivClockIsReportedAndGivesNoClock) {
    // Well formed, but a day that does not exist, so the calendar check must refuse it and not
    // just the pattern.
    env.Set("KIV_CLOCK", "2024-02-30 10:00");
    ::testing::internal::CaptureStderr();
    auto clock = MakeClockFromEnvironment();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(clock, nullptr);
    EXPECT_NE(said.find("KIV_CLOCK"), std::string::npos);
    EXPECT_NE(said.find("2024-02-30 10:00"), std::string::npos);
    EXPECT_NE(said.find("YYYY-MM-DD HH:MM"), std::string::npos);
}

TEST_F(ClockFromEnvironmentTest, WithoutKivClockTheRealClockTellsTheLocalTime) {
    // A value inherited from the shell that runs the tests would otherwise select the fake clock.
    env.Unset("KIV_CLOCK");
    auto clock = MakeClockFromEnvironment();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(dynamic_cast<FakeClock*>(clock.get()), nullptr);
    // Midnight may pass between the calls, so the clock's date may match the reading before it or
    // the one after it.
    std::time_t before = std::time(nullptr);
    LocalTime now = clock->Now();
    std::time_t after = std::time(nullptr);
    std::tm a{}, b{};
    localtime_r(&before, &a);
    localtime_r(&after, &b);
    EXPECT_TRUE((now.year == a.tm_year + 1900 && now.day == a.tm_mday) ||
                (now.year == b.tm_year + 1900 && now.day == b.tm_mday));
    EXPECT_GE(now.weekday, 0);
    EXPECT_LE(now.weekday, 6);
    // 60 is allowed because the C library can report a leap second.
    EXPECT_LE(now.second, 60);
}

}  // namespace
}  // namespace kiv
