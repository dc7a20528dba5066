// The texts the event dialogs show: the date line of the one-event dialog, the lines and
// headers of the due list and of the event list, and today's date in words. Pure functions
// of the record and the regional date order, with thin variants that read the program.
//
// Columns are made by writing numbers over a run of blanks: each number is written in
// decimal, without leading zeros, from its column on, and nothing else moves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/calendar.h"
#include "store/event_record.h"

namespace kiv {

struct Program;

// The three layouts of a date. DateOrder 3 is day-month-year, 6 year-month-day; every
// other code is laid out as month-day-year.
enum class PartOrder { MonthDayYear, DayMonthYear, YearMonthDay };
PartOrder PartOrderOf(std::int16_t dateOrder);

// Writes value in decimal over text from column on; text grows when the digits reach
// past its end.
void WriteNumberAt(std::string& text, std::size_t column, long value);

// Control 203 of DLG_SHOWDATE, e.g. "Month 12      Day 25      Year 1993". A day or month
// of 0 or less and a year of 1988 or less show as nothing.
std::string FormatShowDateLine(std::int16_t dateOrder, const EventRecord& record);

// A line of the due list: 14 columns of date, then the notice.
std::string FormatDueLine(std::int16_t dateOrder, const EventRecord& record);
std::string FormatDueLine(const Program& kiv, const EventRecord& record);
// Control 103 of DLG_MULTIDATES.
std::string DueListHeader(std::int16_t dateOrder);

// "January " .. "December " (with the trailing blank); empty outside 1..12.
std::string_view MonthNameOf(int month);
// "January 5, 1993".
std::string FormatTodayText(const Date& today);
// Puts today's month name into text and returns today's date.
Date TodayMonthName(Program& kiv, std::string& text);
// Today's date in words, read from the clock now.
std::string FormatToday(Program& kiv);

// A line of the event list: the record number n at column 0, the date, the early notice
// at column 17 and the notice from column 21 on.
std::string FormatEventLine(std::int16_t dateOrder, std::int32_t n, const EventRecord& record);
std::string FormatEventLine(const Program& kiv, std::int32_t n, const EventRecord& record);
// Control 103 of DLG_LISTDATE.
std::string EventListHeading(std::int16_t dateOrder);

}  // namespace kiv
