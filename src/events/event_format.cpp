/*
 * Builds the fixed-column lines, matching headings and date texts of the event dialogs. A line
 * starts as a run of blanks, WriteDateParts puts the numbers at the columns chosen for the date
 * order, and the notice is appended last. Lines and headings take their columns from the same
 * tables, DueColumns and ListColumns, so a column moved there moves in both.
 */
#include "events/event_format.h"

#include <array>

#include "app/program.h"

namespace kiv {

namespace {

// FormatTodayText joins the day directly to the name and relies on the trailing blank.
constexpr std::array<std::string_view, 12> kMonthNames{
    "January ", "February ", "March ",     "April ",   "May ",      "June ",
    "July ",    "August ",   "September ", "October ", "November ", "December ",
};

// Where the parts of a date go in a line; a part whose column is kNoColumn is not shown.
struct DateColumns {
    std::size_t month;
    std::size_t day;
    std::size_t year;
};

// The notice starts here. A four-digit year at column 9 ends at 12, which leaves one blank before
// it.
constexpr std::size_t kDueDateWidth = 14;
constexpr std::size_t kListFixedWidth = 21;
constexpr std::size_t kListEarlyColumn = 17;

// The values are the columns of month, day and year, in that order. Month and day take two columns
// and the year four, each followed by a blank: year-month-day has the year at 3 to 6, the month at
// 8 and 9, and the day at 11 and 12.
DateColumns DueColumns(PartOrder order) {
    switch (order) {
    case PartOrder::DayMonthYear: return {6, 3, 9};
    case PartOrder::YearMonthDay: return {8, 11, 3};
    case PartOrder::MonthDayYear: break;
    }
    return {3, 6, 9};
}

// The due list's columns moved right by three, which makes room for the record number at column 0.
DateColumns ListColumns(PartOrder order) {
    switch (order) {
    case PartOrder::DayMonthYear: return {9, 6, 12};
    case PartOrder::YearMonthDay: return {11, 14, 6};
    case PartOrder::MonthDayYear: break;
    }
    return {6, 9, 12};
}

bool ShowsMonth(int month) { return month >= 1 && month <= 12; }
bool ShowsDay(int day) { return day >= 1 && day <= 31; }

// The date parts that a line shows, over its blanks.
void WriteDateParts(std::string& line, const DateColumns& at, const EventRecord& record) {
    if (ShowsMonth(record.month)) WriteNumberAt(line, at.month, record.month);
    if (ShowsDay(record.day)) WriteNumberAt(line, at.day, record.day);
    // Year 0 leaves its blanks. Unlike the one-event dialog's line, this shows any year above 0,
    // such as 1985.
    if (record.year > 0) WriteNumberAt(line, at.year, record.year);
}

// Unlike WriteNumberAt, this never lengthens the text: a column past the end is ignored.
void PutLetter(std::string& text, std::size_t column, char letter) {
    if (column < text.size()) text[column] = letter;
}

// A part of the one-event dialog's date line: its number, or nothing.
std::string PartText(int value, int above) { return value > above ? std::to_string(value) : std::string(); }

}  // namespace

// Unknown codes become month-day-year here, so the switches on PartOrder need no default of their
// own.
PartOrder PartOrderOf(std::int16_t dateOrder) {
    if (dateOrder == 3) return PartOrder::DayMonthYear;
    if (dateOrder == 6) return PartOrder::YearMonthDay;
    return PartOrder::MonthDayYear;
}

void WriteNumberAt(std::string& text, std::size_t column, long value) {
    std::string digits = std::to_string(value);
    // The text must grow before the replace, which throws when the column lies past the end.
    // Writing 1993 at column 9 of 14 blanks fills 9 to 12 and keeps the length; a text of 10
    // characters would grow to 13.
    if (text.size() < column + digits.size()) text.resize(column + digits.size(), ' ');
    text.replace(column, digits.size(), digits);
}

std::string FormatShowDateLine(std::int16_t dateOrder, const EventRecord& record) {
    std::string month = PartText(record.month, 0);
    std::string day = PartText(record.day, 0);
    // The label stays even when its number is left out, so a record with year 0 ends in "Year "
    // with nothing after it.
    std::string year = PartText(record.year, 1988);
    switch (PartOrderOf(dateOrder)) {
    case PartOrder::DayMonthYear: return "Day " + day + "      Month " + month + "      Year " + year;
    case PartOrder::YearMonthDay: return "Year " + year + "      Month " + month + "      Day " + day;
    case PartOrder::MonthDayYear: break;
    }
    return "Month " + month + "      Day " + day + "      Year " + year;
}

std::string FormatDueLine(std::int16_t dateOrder, const EventRecord& record) {
    std::string line(kDueDateWidth, ' ');
    WriteDateParts(line, DueColumns(PartOrderOf(dateOrder)), record);
    return line + record.notice;
}

std::string FormatDueLine(const Program& kiv, const EventRecord& record) {
    return FormatDueLine(kiv.settings.DateOrder, record);
}

// The heading letters stand at the columns of the parts they name, so that in the list's
// fixed-pitch font each sits over its column.
std::string DueListHeader(std::int16_t dateOrder) {
    std::string header = std::string(kDueDateWidth, ' ') + "Notice";
    DateColumns at = DueColumns(PartOrderOf(dateOrder));
    PutLetter(header, at.month, 'M'), PutLetter(header, at.day, 'D'), PutLetter(header, at.year, 'Y');
    return header;
}

std::string_view MonthNameOf(int month) {
    // The range test comes before the cast, since month 0 would otherwise wrap to a huge index.
    return month >= 1 && month <= 12 ? kMonthNames[static_cast<std::size_t>(month - 1)] : std::string_view();
}

std::string FormatTodayText(const Date& today) {
    return std::string(MonthNameOf(today.month)) + std::to_string(today.day) + ", " + std::to_string(today.year);
}

// The clock is read once, so the name in text and the date returned belong to the same day even
// around midnight.
Date TodayMonthName(Program& kiv, std::string& text) {
    Date today = ReadToday(kiv);
    text = std::string(MonthNameOf(today.month));
    return today;
}

std::string FormatToday(Program& kiv) { return FormatTodayText(ReadToday(kiv)); }

std::string FormatEventLine(std::int16_t dateOrder, std::int32_t n, const EventRecord& record) {
    std::string line(kListFixedWidth, ' ');
    // Written before the date, so date digits win where they meet. Up to five digits leave a blank
    // before the date at column 6.
    WriteNumberAt(line, 0, n);
    WriteDateParts(line, ListColumns(PartOrderOf(dateOrder)), record);
    WriteNumberAt(line, kListEarlyColumn, record.earlyDays);
    // A number that ran past the fixed columns has made the line longer; the notice
    // follows whatever is there.
    return line + record.notice;
}

std::string FormatEventLine(const Program& kiv, std::int32_t n, const EventRecord& record) {
    return FormatEventLine(kiv.settings.DateOrder, n, record);
}

std::string EventListHeading(std::int16_t dateOrder) {
    // "Rec" takes three of the fixed columns, so the padding is three shorter and "Notice" starts
    // at column 21, where the lines put theirs.
    std::string heading = "Rec" + std::string(kListFixedWidth - 3, ' ') + "Notice";
    DateColumns at = ListColumns(PartOrderOf(dateOrder));
    PutLetter(heading, at.month, 'M'), PutLetter(heading, at.day, 'D'), PutLetter(heading, at.year, 'Y');
    PutLetter(heading, kListEarlyColumn, 'E');
    return heading;
}

}  // namespace kiv
