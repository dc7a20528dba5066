/*
 * Builds the reports' text as fixed-column lines and works out how many pages they fill. The
 * heading and the event line place the date parts and separators at the same columns, so the two
 * must be changed together. Nothing here keeps state: each result depends on the arguments alone.
 */
#include "print/print_lines.h"

namespace kiv {

namespace {

constexpr std::size_t kEventLineWidth = 27;
constexpr std::size_t kEarlyColumn = 21;
constexpr std::size_t kFirstSeparatorColumn = 11;
constexpr std::size_t kSecondSeparatorColumn = 14;
constexpr int kTitleCentreColumn = 40;

// Two digits for a value inside [low, high], else "??" (a part of the date left open).
std::string TwoDigits(int value, int low, int high) {
    if (value < low || value > high) return "??";
    // 7 gives "07"; both results are two characters long, which the fixed columns rely on.
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string MonthPart(const EventRecord& event) { return TwoDigits(event.month, 1, 12); }
std::string DayPart(const EventRecord& event) { return TwoDigits(event.day, 1, 31); }
// The last two digits of the year; an every-year event has a year below 1.
std::string YearPart(const EventRecord& event) { return event.year >= 1 ? TwoDigits(event.year % 100, 0, 99) : "??"; }

}  // namespace

PrintKindInfo PrintKindOf(PrintKind kind) {
    switch (kind) {
    case PrintKindOld: return {"Old Kiv Events", "Old Events", true};
    case PrintKindToday: return {"Today's, Pending && Tickler Events", "Today's Events", false};
    case PrintKindAll: break;
    }
    return {"All Kiv Events", "All Events", true};
}

std::string PrintColumnHeading(std::int16_t dateOrder, char dateSeparator, bool withEarlyColumn) {
    std::string heading = dateOrder == 3 ? "         Dy/Mh/Yr  Early   Event"
                        : dateOrder == 6 ? "         Yr/Mh/Dy  Early   Event"
                                         : "         Mh/Dy/Yr  Early   Event";
    // Five blanks replace the five letters, so "Event" stays at column 27, above the notices.
    if (!withEarlyColumn) heading.replace(19, 5, 5, ' ');
    heading[kFirstSeparatorColumn] = dateSeparator;
    heading[kSecondSeparatorColumn] = dateSeparator;
    return heading;
}

std::string FormatEventPrintLine(std::int16_t dateOrder, char dateSeparator, const EventRecord& event,
                                 bool withEarlyColumn) {
    std::string first, second, third;
    // Any order but 3 and 6 is month first, as in the heading.
    if (dateOrder == 3) {
        first = DayPart(event), second = MonthPart(event), third = YearPart(event);
    } else if (dateOrder == 6) {
        first = YearPart(event), second = MonthPart(event), third = DayPart(event);
    } else {
        first = MonthPart(event), second = DayPart(event), third = YearPart(event);
    }
    // Each replacement below is as long as what it covers, so the line stays 27 wide and the
    // notice starts at column 27.
    std::string line(kEventLineWidth, ' ');
    line.replace(9, 2, first);
    line[kFirstSeparatorColumn] = dateSeparator;
    line.replace(12, 2, second);
    line[kSecondSeparatorColumn] = dateSeparator;
    line.replace(15, 2, third);
    if (withEarlyColumn) {
        // A damaged record may hold a longer number; it may not move the notice.
        std::string early = std::to_string(event.earlyDays).substr(0, kEventLineWidth - kEarlyColumn - 1);
        // At most 27 - 21 - 1 = 5 characters are left, so column 26 stays blank before the notice.
        line.replace(kEarlyColumn, early.size(), early);
    }
    return line + event.notice;
}

std::string FormatTicklerPrintLine(std::string_view text) { return std::string(9, ' ') + std::string(text); }

std::string CentredTitleLine(std::string_view title) {
    // A title of 14 characters starts at 40 - 7 = 33; one of 82 or more would start below 0 and is
    // put at column 0.
    int start = kTitleCentreColumn - static_cast<int>(title.size()) / 2;
    if (start < 0) start = 0;
    return std::string(static_cast<std::size_t>(start), ' ') + std::string(title);
}

std::int64_t PrintPageCount(std::uint32_t lines, int rows) {
    const std::int64_t bodyRows = static_cast<std::int64_t>(rows) - kPrintHeaderRows;
    if (bodyRows < 1) return 0;
    // Adding bodyRows - 1 rounds up: with 60 rows, 56 hold lines, so 57 lines give 112 / 56 = 2
    // pages and 0 lines give none. The 64-bit sum cannot overflow.
    return (static_cast<std::int64_t>(lines) + bodyRows - 1) / bodyRows;
}

}  // namespace kiv
