// The lines of Kiv's printed reports: the event and tickler lines, the column headings,
// centred titles, and the three kinds of report with their names and page layout. Pure
// functions of the record and the regional date format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/event_record.h"

namespace kiv {

// The three reports.
enum PrintKind : std::int16_t {
    PrintKindAll = 1,
    PrintKindOld = 2,
    PrintKindToday = 3,
};

// The name the print queue and the printing dialog show ("&&" stands for one "&"), the
// title at the top of every page, and whether row 2 of a page holds the column heading
// with the early-notice column (else a blank).
struct PrintKindInfo {
    const char* documentName;
    const char* pageTitle;
    bool columnHeading;
};
PrintKindInfo PrintKindOf(PrintKind kind);

// A blank line of a report: one space.
inline constexpr const char* kBlankPrintLine = " ";

// The page header takes rows 0 to 3; the body lines start at row 4.
inline constexpr int kPrintHeaderRows = 4;

// The column heading of the events' lines for the date order, 32 characters, with
// DateSeparator at columns 11 and 14; without the early-notice column "Early" is blank.
std::string PrintColumnHeading(std::int16_t dateOrder, char dateSeparator, bool withEarlyColumn);

// An event's line: its date at columns 9 to 16 in the date order ("??" for an open part),
// its days of early notice from column 21 when asked for, its notice from column 27 on.
std::string FormatEventPrintLine(std::int16_t dateOrder, char dateSeparator, const EventRecord& event,
                                 bool withEarlyColumn);

// A tickler's line: nine blanks, then its text.
std::string FormatTicklerPrintLine(std::string_view text);

// The title starting at column 40 - length / 2 of an 80-column line.
std::string CentredTitleLine(std::string_view title);

// The pages a report of `lines` body lines takes when a page holds `rows` rows: the lines
// divided by the rows - 4 body rows of a page, rounded up. 0 when a page holds no body row
// (fewer than 5 rows).
std::int64_t PrintPageCount(std::uint32_t lines, int rows);

}  // namespace kiv
