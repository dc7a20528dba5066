// The lines of the printed reports, the page count, the printer's device entry, the name
// of a saved report and the printer error messages: tables of cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../support/event_records.h"
#include "platform/ui/printer.h"
#include "print/print_job.h"
#include "print/print_lines.h"

namespace kiv {
namespace {

// Compares the text that the print functions produce with literal results, with no printer
// involved: the functions take plain values and hand back strings, counts or flags. The event
// lines run as a parameterised suite, in which a LineCase row passes through the fixture to
// FormatEventPrintLine and becomes a test of its own. The later tests loop over local tables or
// list their checks directly, with a trace in the loops to name the failing row. The tests share
// no state and can run in any order.
struct LineCase {
    const char* name;
    // 1 puts the month first, 3 the day and 6 the year; the 0 row shows another value falling back
    // to month first.
    std::int16_t dateOrder;
    char separator;
    // The arguments of testing::Event run notice, month, day, year, early notice. A month or day
    // of 0, or a year of 0 or -1, is an open part and prints as two queries.
    EventRecord event;
    // When false, blanks take the place of the early notice, so the notice still starts at column
    // 27.
    bool early;
    // The rows write ?\?/ because two queries and a slash form a trigraph for a backslash in older
    // C++ standards; the escape yields the same characters.
    const char* expected;
};

// GoogleTest builds the test's name from this, so a row's name must be unique in the table and
// hold only letters, digits and underscores.
std::string LineCaseName(const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; }

class EventPrintLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(EventPrintLine, PutsTheDateEarlyNoticeAndNoticeInTheirColumns) {
    const LineCase& c = GetParam();
    // Columns count from 0. For Ada, nine blanks and 03/03/93 fill columns 0-16, four blanks lead
    // to the 7 at column 21, and five more to column 27. The early notice is padded to six
    // characters, so -128 gets two blanks and the notice does not move.
    EXPECT_EQ(FormatEventPrintLine(c.dateOrder, c.separator, c.event, c.early), c.expected);
}

// Columns: 9-16 the date, 21 the early notice, 27 on the notice.
INSTANTIATE_TEST_SUITE_P(
    Lines, EventPrintLine,
    ::testing::Values(LineCase{"ThirdOfMarchMonthFirst", 1, '/', testing::Event("Ada", 3, 3, 1993, 7), true,
                               "         03/03/93    7     Ada"},
                      LineCase{"EveryYearShowsQueriesForTheYear", 1, '/', testing::Event("Xmas", 12, 25, 0, 3), true,
                               "         12/25/??    3     Xmas"},
                      LineCase{"EveryMonthShowsQueriesForTheMonth", 1, '/', testing::Event("Rent", 0, 15, 1994, 0),
                               true, "         ?\?/15/94    0     Rent"},
                      LineCase{"EveryDayShowsQueriesForEveryPart", 1, '/', testing::Event("Daily", 0, 0, -1, 0), true,
                               "         ?\?/?\?/??    0     Daily"},
                      LineCase{"DayFirstWithFullStops", 3, '.', testing::Event("Dentist", 9, 14, 1993, 14), true,
                               "         14.09.93    14    Dentist"},
                      LineCase{"YearFirst", 6, '-', testing::Event("Dues", 2, 1, 2005, 2), true,
                               "         05-02-01    2     Dues"},
                      LineCase{"AnyOtherOrderIsMonthFirst", 0, '/', testing::Event("Vote", 11, 2, 1999, 1), true,
                               "         11/02/99    1     Vote"},
                      LineCase{"WithoutTheEarlyNoticeColumn", 1, '/', testing::Event("Ada", 3, 3, 1993, 7), false,
                               "         03/03/93          Ada"},
                      LineCase{"MonthAndDayOutOfRangeAreOpen", 3, '/', testing::Event("Bad", 13, 32, 1993, 0), true,
                               "         ?\?/?\?/93    0     Bad"},
                      LineCase{"ADamagedEarlyNoticeKeepsTheNoticeInPlace", 1, '/',
                               testing::Event("X", 1, 1, 1993, -128), true, "         01/01/93    -128  X"},
                      LineCase{"AnEmptyNoticeEndsTheLineAtColumn27", 1, '/', testing::Event("", 1, 1, 1993, 0), true,
                               "         01/01/93    0     "}),
    LineCaseName);

TEST(PrintColumnHeading, EachOrderWithItsSeparatorAtColumns11And14) {
    struct Case {
        // 9 is no known order and gives the month-first heading, the same fallback as in the event
        // lines.
        std::int16_t order;
        char separator;
        bool early;
        const char* expected;
    };
    const Case cases[] = {
        {1, '/', true, "         Mh/Dy/Yr  Early   Event"},  {3, '.', true, "         Dy.Mh.Yr  Early   Event"},
        {6, '-', true, "         Yr-Mh-Dy  Early   Event"},  {9, '/', true, "         Mh/Dy/Yr  Early   Event"},
        {1, '/', false, "         Mh/Dy/Yr          Event"}, {3, '.', false, "         Dy.Mh.Yr          Event"},
        {6, '/', false, "         Yr/Mh/Dy          Event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string heading = PrintColumnHeading(c.order, c.separator, c.early);
        EXPECT_EQ(heading, c.expected);
        // Nine blanks, eight characters of date, ten columns for Early or blanks, then Event: 9 +
        // 8 + 10 + 5 = 32. The equal length with and without Early keeps Event at column 27, above
        // the notices.
        EXPECT_EQ(heading.size(), 32u);
    }
}

TEST(CentredTitleLine, StartsAtColumn40LessHalfTheLength) {
    EXPECT_EQ(CentredTitleLine("All Events"), std::string(35, ' ') + "All Events");
    EXPECT_EQ(CentredTitleLine("Old Events"), std::string(35, ' ') + "Old Events");
    EXPECT_EQ(CentredTitleLine("Today's Events"), std::string(33, ' ') + "Today's Events");
    EXPECT_EQ(CentredTitleLine("Pending Events"), std::string(33, ' ') + "Pending Events");
    // 28 and 25 characters: halves rounded down.
    EXPECT_EQ(CentredTitleLine("Tickler Events For Wednesday"), std::string(26, ' ') + "Tickler Events For Wednesday");
    EXPECT_EQ(CentredTitleLine("Tickler Events For Sunday"), std::string(28, ' ') + "Tickler Events For Sunday");
    // Half of 90 is 45, which would put the start at column -5; such a title gets no indent and is
    // not cut.
    EXPECT_EQ(CentredTitleLine(std::string(90, 'x')), std::string(90, 'x'));
}

TEST(TicklerPrintLine, NineBlanksThenTheText) {
    EXPECT_EQ(FormatTicklerPrintLine("Water the plants"), "         Water the plants");
    // An empty text still gives the nine-blank margin, not an empty line.
    EXPECT_EQ(FormatTicklerPrintLine(""), "         ");
}

TEST(PrintPageCount, BodyLinesOfAPageAreItsRowsLessTheHeader) {
    struct Case {
        std::uint32_t lines;
        // Four rows go to the header, so 60 rows leave 56 for the body: 56 lines fill one page and
        // 57 need two. With four rows or fewer no body line fits, and the count is 0.
        int rows;
        // 64 bits wide, because five rows leave one body line a page and 4294967295 lines then
        // need as many pages, more than a 32-bit int holds.
        std::int64_t pages;
    };
    const Case cases[] = {
        {0, 60, 0},
        {1, 60, 1},
        {56, 60, 1},
        {57, 60, 2},
        {112, 60, 2},
        {113, 60, 3},
        {3, 5, 3},
        {1, 4, 0},
        {1, 0, 0},
        {1, -3, 0},
        {65536, 66, 1058},
        {70000, 60, 1250},
        {4294967295u, 5, 4294967295LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.rows) + " rows");
        EXPECT_EQ(PrintPageCount(c.lines, c.rows), c.pages);
    }
}

TEST(PrintKindOf, NamesTitlesAndHeadingOfTheThreeReports) {
    EXPECT_STREQ(PrintKindOf(PrintKindAll).documentName, "All Kiv Events");
    EXPECT_STREQ(PrintKindOf(PrintKindAll).pageTitle, "All Events");
    EXPECT_TRUE(PrintKindOf(PrintKindAll).columnHeading);
    EXPECT_STREQ(PrintKindOf(PrintKindOld).documentName, "Old Kiv Events");
    EXPECT_STREQ(PrintKindOf(PrintKindOld).pageTitle, "Old Events");
    EXPECT_TRUE(PrintKindOf(PrintKindOld).columnHeading);
    // The ampersand is still doubled in the stored name; DocumentTitle turns the pair into one.
    EXPECT_STREQ(PrintKindOf(PrintKindToday).documentName, "Today's, Pending && Tickler Events");
    EXPECT_STREQ(PrintKindOf(PrintKindToday).pageTitle, "Today's Events");
    EXPECT_FALSE(PrintKindOf(PrintKindToday).columnHeading);
}

TEST(SplitDeviceEntry, NameToTheFirstCommaThenDriverAndPort) {
    struct Case {
        const char* entry;
        // True only when name, driver and port are all present and not empty.
        bool complete;
        // Blanks stay inside the name, as in Laser Jet III, but after the first comma they
        // separate parts just as commas do, and a run of them counts once. A fourth part is
        // dropped.
        PrinterDevice device;
    };
    const Case cases[] = {
        {"Capture,capture,LPT1:", true, {"Capture", "capture", "LPT1:"}},
        {"Laser Jet III,pcl,LPT2:", true, {"Laser Jet III", "pcl", "LPT2:"}},
        {"kiv-test,cups,kiv-test", true, {"kiv-test", "cups", "kiv-test"}},
        {"Office, cups  office", true, {"Office", "cups", "office"}},
        {"PDF,pdf,/tmp/out.pdf,extra", true, {"PDF", "pdf", "/tmp/out.pdf"}},
        {",,,", false, {}},
        {"", false, {}},
        {"Capture", false, {}},
        {"Capture,capture", false, {}},
        {"Capture,capture,", false, {}},
        {",capture,LPT1:", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        PrinterDevice device;
        ASSERT_EQ(SplitDeviceEntry(c.entry, device), c.complete);
        // What an incomplete entry leaves in the device is not checked, so nothing may be built on
        // it.
        if (!c.complete) continue;
        EXPECT_EQ(device.device, c.device.device);
        EXPECT_EQ(device.driver, c.device.driver);
        EXPECT_EQ(device.port, c.device.port);
    }
}

TEST(DocumentTitle, EachDoubledAmpersandIsOne) {
    EXPECT_EQ(DocumentTitle("Today's, Pending && Tickler Events"), "Today's, Pending & Tickler Events");
    EXPECT_EQ(DocumentTitle("All Kiv Events"), "All Kiv Events");
    // Pairs are taken from left to right and the result is not scanned again, or four ampersands
    // would end as one.
    EXPECT_EQ(DocumentTitle("&&&&"), "&&");
    // An ampersand without a partner stays, even at the end of the text.
    EXPECT_EQ(DocumentTitle("A & B&"), "A & B&");
}

TEST(SavedReportFileName, DocumentNameAndDateThenTheCopyNumber) {
    Date day{1993, 9, 14};
    EXPECT_EQ(SavedReportFileName("All Kiv Events", day), "All Kiv Events 1993-09-14.pdf");
    EXPECT_EQ(SavedReportFileName("Today's, Pending && Tickler Events", day),
              "Today's, Pending & Tickler Events 1993-09-14.pdf");
    // Without the third argument no number is added; a copy number goes in brackets before the
    // extension.
    EXPECT_EQ(SavedReportFileName("Old Kiv Events", day, 2), "Old Kiv Events 1993-09-14 (2).pdf");
    // A slash would split the name into a folder and a file, so it becomes a hyphen.
    EXPECT_EQ(SavedReportFileName("A/B", day), "A-B 1993-09-14.pdf");
}

TEST(PrintErrorText, OnlyErrorsThePrinterHasNotReported) {
    struct Case {
        // An error counts as unreported while it is negative and its SP_NOTREPORTED bit is set.
        // Clearing the bit silences it, and the bit alone, being positive, is no error. An unknown
        // code such as -6 gets the general text.
        int result;
        const char* text;  // nullptr: nothing is shown
    };
    const Case cases[] = {
        {SP_ERROR, "General Printer Error"},
        {SP_APPABORT, "Printer Canceled From Program"},
        {SP_USERABORT, "Printer Canceled From Print Manager"},
        {SP_OUTOFDISK, "Printer Out Of Disk Space"},
        {SP_OUTOFMEMORY, "Printer Out Of Memory Space"},
        {-6, "General Printer Error"},
        {SP_ERROR & ~SP_NOTREPORTED, nullptr},
        {SP_OUTOFDISK & ~SP_NOTREPORTED, nullptr},
        {0, nullptr},
        {1, nullptr},
        {SP_NOTREPORTED, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        const char* text = PrintErrorText(c.result);
        if (!c.text) {
            // Checks the pointer itself, since an empty string would still be a message to show.
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        }
    }
}

}  // namespace
}  // namespace kiv
