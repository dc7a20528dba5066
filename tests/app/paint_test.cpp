// The main window as the user sees it, read from the script backend's `screen` step: the
// month grid, today's panel with the days left in the year, the clock and the status lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/paint.h"
#include "../support/app_run.h"

namespace kiv::testing {
namespace {

// Runs the program at a chosen date and time and compares the texts, fonts and rectangles that its
// main window draws. Most tests go through ScreenAt, which starts an AppRun, takes one `screen`
// step and returns the texts in drawing order; those that need positions, fonts or several screens
// drive AppRun themselves. The order matters to the checks: the help line comes first and the
// clock last. The final test calls the text helpers of the paint code directly, without a window.
const std::string kShowAndClose = "screen\nclose\n";

// The texts of the main window's first screen after a start on that day and time.
std::vector<std::string> ScreenAt(LocalTime when, const std::string& ini = "", const std::string& desktop = "") {
    AppRun run(kShowAndClose, when, desktop);
    run.WriteEmptyEventFiles();
    // The lines are passed without a section header. An empty string writes no profile at all.
    if (!ini.empty()) run.WriteIni(ini);
    // ASSERT_EQ needs a function that returns void, so a failed run is only recorded here and the
    // texts are still returned.
    EXPECT_EQ(run.Run(), 0) << run.Transcript();
    return ScreenTexts(run.Lines());
}

TEST(MainWindowPaintTest, ShowsTheMonthTodayTheDaysLeftAndTheClock) {
    // The sixth week row is blank but still drawn. The days left count today: 17 days from 14 to
    // 30 September, then 31 + 30 + 31, make 109.
    std::vector<std::string> expected = {
        "",  // the help line, empty at start-up
        "September ",
        " S  M  T  W  T  F  S",
        "          1  2  3  4 ",
        " 5  6  7  8  9 10 11 ",
        "12 13 14 15 16 17 18 ",
        "19 20 21 22 23 24 25 ",
        "26 27 28 29 30       ",
        "                     ",
        " September 1993 ",
        "Tuesday",
        " 14 ",
        "109 days",
        "until 1994",
        " 8:05 AM ",
    };
    EXPECT_EQ(ScreenAt(At(1993, 9, 14, 8, 5)), expected);
}

TEST(MainWindowPaintTest, TheDayIsDrawnInTheLargeBoldFont) {
    AppRun run(kShowAndClose, At(1993, 9, 14));
    run.WriteEmptyEventFiles();
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    // The text picks the line of the screen output, and the font is then searched within that
    // line. The empty text finds the help line.
    EXPECT_NE(ScreenLineOf(run.Lines(), " 14 ").find("\"Helv\" 24 700"), std::string::npos);
    EXPECT_NE(ScreenLineOf(run.Lines(), " September 1993 ").find(" fixed "), std::string::npos);
    EXPECT_NE(ScreenLineOf(run.Lines(), "").find(" system "), std::string::npos);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The rows must be exactly six.
struct MonthCase {
    const char* name;
    LocalTime day;
    std::vector<std::string> rows;
};

class MonthGridTest : public ::testing::TestWithParam<MonthCase> {};

// Always six rows of seven three-character cells: 42 cells from the first row's Sunday.
TEST_P(MonthGridTest, SixRowsOfSevenCells) {
    std::vector<std::string> texts = ScreenAt(GetParam().day);
    auto header = std::find(texts.begin(), texts.end(), " S  M  T  W  T  F  S");
    // Without this stop a missing header would leave the iterator at the end, and the range below
    // would run past the vector.
    ASSERT_NE(header, texts.end());
    std::vector<std::string> rows(header + 1, header + 7);
    EXPECT_EQ(rows, GetParam().rows);
    for (const std::string& row : rows) EXPECT_EQ(row.size(), 21u);
}

// The months are chosen by the rows they fill. May 1993 has 6 empty cells and 31 days, 37 cells,
// and so needs the sixth row. February 2015 fills exactly four rows with 28 cells, and February
// 1992 fills five with 6 + 29 = 35. A cell is a number right-aligned in two columns and a space.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthGridTest,
    ::testing::Values(MonthCase{"FirstOnSaturdayWith31Days",
                                At(1993, 5, 20),
                                {"                   1 ", " 2  3  4  5  6  7  8 ", " 9 10 11 12 13 14 15 ",
                                 "16 17 18 19 20 21 22 ", "23 24 25 26 27 28 29 ", "30 31                "}},
                      MonthCase{"CommonFebruaryFromSunday",
                                At(2015, 2, 3),
                                {" 1  2  3  4  5  6  7 ", " 8  9 10 11 12 13 14 ", "15 16 17 18 19 20 21 ",
                                 "22 23 24 25 26 27 28 ", "                     ", "                     "}},
                      MonthCase{"LeapFebruary",
                                At(1992, 2, 29),
                                {"                   1 ", " 2  3  4  5  6  7  8 ", " 9 10 11 12 13 14 15 ",
                                 "16 17 18 19 20 21 22 ", "23 24 25 26 27 28 29 ", "                     "}}),
    [](const ::testing::TestParamInfo<MonthCase>& info) { return std::string(info.param.name); });

// The days from today to the next 1 January, today counted; "%d days" also for 1.
TEST(MainWindowPaintTest, DaysLeftInTheYear) {
    struct Case {
        LocalTime day;
        const char* days;
        const char* until;
    };
    // From 1 March on the leap day is past, so 1992 and 1993 both give 306. On 29 February 1992 it
    // is one more, 307, and on 1 January the two years differ as 366 and 365.
    const Case cases[] = {
        {At(1993, 12, 31), "1 days", "until 1994"},  {At(1992, 1, 1), "366 days", "until 1993"},
        {At(1993, 1, 1), "365 days", "until 1994"},  {At(1992, 3, 1), "306 days", "until 1993"},
        {At(1993, 3, 1), "306 days", "until 1994"},  {At(1992, 12, 31), "1 days", "until 1993"},
        {At(1992, 2, 29), "307 days", "until 1993"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day.year) + "-" + std::to_string(c.day.month) + "-" + std::to_string(c.day.day));
        std::vector<std::string> texts = ScreenAt(c.day);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.days), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.until), texts.end());
    }
}

TEST(MainWindowPaintTest, WeekdayNames) {
    // 12 to 18 September 1993 run from Sunday to Saturday.
    const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The first day of the range is a Sunday, so day - 12 runs from 0 to 6 and indexes the names
    // directly.
    for (int day = 12; day <= 18; ++day) {
        SCOPED_TRACE(day);
        std::vector<std::string> texts = ScreenAt(At(1993, 9, day));
        EXPECT_NE(std::find(texts.begin(), texts.end(), names[day - 12]), texts.end());
    }
}

// iTime chooses between the 24-hour clock (1) and the 12-hour clock (0); sTime is the separator.
const std::string kTwentyFourHours = "[intl]\nsShortDate=dd.MM.yyyy\nsDate=.\niTime=1\nsTime=:\n";
const std::string kTwelveHoursDot = "[intl]\niTime=0\nsTime=.\n";

TEST(MainWindowPaintTest, TheClockInTwelveAndTwentyFourHours) {
    struct Case {
        int hour, minute;
        const std::string* desktop;
        const char* shown;
    };
    // The cases keep addresses, so this string must live as long as the table that points to it.
    const std::string none;
    // In twelve hours the hour has no leading zero, and both midnight and noon show 12. In
    // twenty-four hours the time is four digits without the separator, although the settings name
    // ':', so 9:05 becomes "0905".
    const Case cases[] = {
        {0, 5, &none, " 12:05 AM "},           {11, 59, &none, " 11:59 AM "},
        {12, 0, &none, " 12:00 PM "},          {13, 7, &none, " 1:07 PM "},
        {23, 59, &none, " 11:59 PM "},         {13, 7, &kTwelveHoursDot, " 1.07 PM "},
        {9, 5, &kTwentyFourHours, " 0905 "},   {0, 0, &kTwentyFourHours, " 0000 "},
        {23, 59, &kTwentyFourHours, " 2359 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> texts = ScreenAt(At(1993, 9, 14, c.hour, c.minute), "", *c.desktop);
        // back() on an empty vector is undefined, so a screen without texts has to end the test
        // here.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), c.shown);
    }
}

TEST(MainWindowPaintTest, TheComputerLineStandsAboveTheHelpLine) {
    AppRun run(kShowAndClose, At(1993, 9, 14));
    run.WriteEmptyEventFiles();
    run.WriteIni("ComputerLog=YouBetcha\nAutoComputerLogoff=YouBetcha\n");
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    std::vector<std::string> texts = ScreenTexts(run.Lines());
    ASSERT_GE(texts.size(), 3u);
    // The help line is drawn first although it stands lower in the window.
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[1], "Computer");
    EXPECT_EQ(texts[2], "Logged Off (Auto)");
    // The computer line takes the first slot, the help line the second.
    EXPECT_NE(ScreenLineOf(run.Lines(), "Computer").find("(12,131)-(60,152)"), std::string::npos);
    EXPECT_NE(ScreenLineOf(run.Lines(), "Logged Off (Auto)").find("(69,131)-(345,152)"), std::string::npos);
    // One more line moves the help line down by 29 pixels, a line height of 27 and 2 of allowance:
    // its top is 131 when it stands alone and 160 here.
    EXPECT_NE(ScreenLineOf(run.Lines(), "").find("(10,160)-(340,180)"), std::string::npos);
    EXPECT_EQ(run.kiv.app.Layout.WindowHeight, 227);
}

TEST(MainWindowPaintTest, WithoutTheAutomaticLogOffTheStateStandsAlone) {
    std::vector<std::string> texts = ScreenAt(At(1993, 9, 14), "ComputerLog=YouBetcha\n");
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[2], "Logged Off");
}

TEST(MainWindowPaintTest, TheHelpLineShowsTheLastMenuHelp) {
    // Highlighting a pop-up on the way to the next command leaves the text as it was.
    AppRun run("command 16\nscreen\nclose\n", At(1993, 9, 14));
    run.WriteEmptyEventFiles();
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    std::string shown = ScreenLineOf(run.Lines(), "Will You Search By Date During Edit Or Delete");
    // Without a computer line the help line has the first slot, hence the top at 131.
    EXPECT_NE(shown.find("(10,131)-(340,151)"), std::string::npos) << run.Transcript();
}

// Each tick compares the date and the minute; only what changed is drawn again.
TEST(MainWindowTimerTest, TheClockAndThePanelsFollowTheTime) {
    // The waits add up from 23:58:00: 45 s gives 23:58:45, still the same minute; 30 s more gives
    // 23:59:15; 23 hours more gives 22:59:15 on 1 January. The last step crosses midnight, so
    // month, year and days left must all change.
    AppRun run("wait 45s\nscreen\nwait 30s\nscreen\nwait 23h\nscreen\nclose\n", At(1993, 12, 31, 23, 58));
    run.WriteEmptyEventFiles();
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    std::vector<std::vector<std::string>> screens = AllScreenTexts(run.Lines());
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].back(), " 11:58 PM ");
    EXPECT_EQ(screens[1].back(), " 11:59 PM ");
    auto shows = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(shows(screens[1], " December 1993 "));
    EXPECT_TRUE(shows(screens[2], " January 1994 "));
    EXPECT_TRUE(shows(screens[2], "365 days"));
    EXPECT_EQ(screens[2].back(), " 10:59 PM ");
}

TEST(PaintTextTest, MonthRowsFormatClockAndDaysLeft) {
    // The first argument is the weekday of the 1st, counted from Sunday as 0, the second the
    // length of the month. Saturday and 31 days give the same grid as May 1993.
    std::array<std::string, 6> rows = MonthWeekRows(6, 31);
    EXPECT_EQ(rows[0], "                   1 ");
    EXPECT_EQ(rows[5], "30 31                ");
    // A null separator is left out of the text and does not end up in the string as a character.
    EXPECT_EQ(FormatClock(0, 0, 0, '\0'), " 1200 AM ");
    EXPECT_EQ(FormatClock(12, 30, 2, ':'), " 12:30 PM ");
    EXPECT_EQ(DaysLeftInYear(31, 12, true), 1);
}

}  // namespace
}  // namespace kiv::testing
