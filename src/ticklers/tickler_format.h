// The names of the weekdays as the tickler dialogs show them, the lines of the tickler
// list, and today's day of the week.
#pragma once

#include <cstdint>
#include <string>

#include "ticklers/tickler_file.h"

namespace kiv {

struct Program;

// "Sunday" .. "Saturday" for 0..6; "Error" for any other value.
std::string WeekdayName(std::uint16_t weekday);

// The name padded with blanks to 11 characters; eleven blanks for a value outside 0..6.
std::string PaddedWeekdayName(std::uint16_t weekday);

// A line of the tickler list: the padded weekday name followed directly by the text.
std::string FormatTicklerLine(const TicklerRecord& tickler);

// The day of the week (0 Sunday) of the date: the weekday of the month's 1st, advanced by
// one for each day after it. Takes the date so that it can be asked of any day.
int WeekdayOfDate(Program& kiv, int year, int month, int day);

// The day of the week of today's date, read from the clock at the moment of the call.
int WeekdayOfToday(Program& kiv);

}  // namespace kiv
