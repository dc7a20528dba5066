// The lines of a time log's listing: one line per log-on and log-off, the time worked on
// each log-off that closes a span, and the total. Pure functions of the records and the
// regional formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "timelog/time_log_record.h"
#include "timelog/timelog_state.h"

namespace kiv {

// The formats a listing is laid out with: DateOrder and DateSeparator as the program
// keeps them, and the desktop's iTime (0 twelve-hour clock) and sTime as read when the
// listing opens.
struct LogFormats {
    std::int16_t dateOrder = 1;
    char dateSeparator = '/';
    int timeFormat = 0;
    std::string timeSeparator = ":";
};

struct HoursMinutes {
    std::int64_t hours = 0;
    std::int32_t minutes = 0;

    bool operator==(const HoursMinutes&) const = default;
};

// Three two-digit parts joined by the separator, day-month-year for DateOrder 3,
// year-month-day for 6, else month-day-year; the year by its last two digits.
std::string TwoDigitDate(std::int16_t dateOrder, char separator, int year, int month, int day);

// The 10-character time: "0905" and six blanks on the 24-hour clock, " 9:05 AM  " on the
// 12-hour one.
std::string LogTimePart(int timeFormat, const std::string& separator, int hour, int minute);

// The time worked on a line: the hours right-aligned in five characters, ":" and two-digit
// minutes.
std::string LogSpanPart(const HoursMinutes& span);

// The seconds from the start record's minute to the end record's, on the true calendar
// (month lengths, leap years), in 64 bits.
std::int64_t LogSpan(const TimeLogRecord& start, const TimeLogRecord& end);
// Whole hours, and the whole minutes left over; both truncate toward zero.
HoursMinutes SplitHoursMinutes(std::int64_t seconds);
// Adds to the total; minutes above 59 carry into the hours (negative ones are left).
void AddHoursMinutes(const HoursMinutes& add, HoursMinutes& total);

// Every line of the listing of the records: the record lines, a separator of two blanks and
// the total line ("Total Computer Time - " for the computer log, "Total Time - " for a
// work log). Records with no action are left out; a log-on while one is pending is listed
// but starts no span.
std::vector<std::string> BuildLogLines(const std::vector<TimeLogRecord>& records, const LogFormats& formats,
                                       bool computerLog);

}  // namespace kiv
