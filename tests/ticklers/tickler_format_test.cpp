/*
 * Checks the weekday names, the lines of the tickler list and the weekday worked out from a date,
 * all with Sunday as 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/program.h"
#include "ticklers/tickler_format.h"

namespace kiv {
namespace {

TEST(TicklerFormat, WeekdayNamesPlainAndPaddedToElevenCharacters) {
    struct Case {
        std::uint16_t weekday;
        const char* plain;
        const char* padded;
    };
    // 0x0103 has the low byte of Wednesday, so the whole 16-bit value must be tested. A bad
    // weekday gives "Error" as the plain name but eleven blanks when padded, which keeps the texts
    // in the list aligned.
    const Case cases[] = {
        {0, "Sunday", "Sunday     "},    {1, "Monday", "Monday     "},   {2, "Tuesday", "Tuesday    "},
        {3, "Wednesday", "Wednesday  "}, {4, "Thursday", "Thursday   "}, {5, "Friday", "Friday     "},
        {6, "Saturday", "Saturday   "},  {7, "Error", "           "},    {0x0103, "Error", "           "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weekday);
        EXPECT_EQ(WeekdayName(c.weekday), c.plain);
        EXPECT_EQ(PaddedWeekdayName(c.weekday), c.padded);
    }
}

TEST(TicklerFormat, ListLineIsThePaddedNameThenTheText) {
    EXPECT_EQ(FormatTicklerLine({"Water the plants", 3}), "Wednesday  Water the plants");
    EXPECT_EQ(FormatTicklerLine({"", 0}), "Sunday     ");
    EXPECT_EQ(FormatTicklerLine({"No day", 9}), "           No day");
}

TEST(TicklerFormat, WeekdayOfDateCountsOnFromTheFirstOfTheMonth) {
    struct Case {
        const char* name;
        int year, month, day;
        int weekday;
    };
    // October 1, 1993 was a Friday, 5. The 31st is 30 days later, and (5 + 30) % 7 gives 0,
    // Sunday. February 2024 began on a Thursday, and 28 days on it is 4 again.
    const Case cases[] = {
        {"a first of the month", 1993, 8, 1, 0},
        {"the 31st wraps past Saturday", 1993, 10, 31, 0},
        {"Christmas 1993", 1993, 12, 25, 6},
        {"a mid-month Wednesday", 1993, 9, 15, 3},
        {"leap day", 2024, 2, 29, 4},
        {"after a century's leap day", 2000, 3, 1, 3},
    };
    Program kiv;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WeekdayOfDate(kiv, c.year, c.month, c.day), c.weekday);
    }
}

}  // namespace
}  // namespace kiv
