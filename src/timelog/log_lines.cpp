/*
 * Turns time log records into the text of a listing. BuildLogLines walks the records once in the
 * order given, makes a date, time and action line of each, and pairs a pending log-on with the
 * next log-off. The span between the two is measured in minutes counted from 1970, split into
 * hours and minutes, put on the log-off line and added to the total.
 */
#include "timelog/log_lines.h"

namespace kiv {

namespace {

std::string TwoDigits(long value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Days from 1 January 1970 on the Gregorian calendar (valid for every year, also before
// 1970 and far past 2038).
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the very end of the counted year.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and yearOfEra 399.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    // Months run from March as 0; (153 * m + 2) / 5 is the number of days before month m, for
    // April (153 + 2) / 5 = 31.
    std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; 719468 is what the sum gives for 1 January 1970, so
    // that day becomes 0.
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t MinuteOf(const TimeLogRecord& r) {
    return DaysFromCivil(r.year, r.month, r.day) * 1440 + static_cast<std::int64_t>(r.hour) * 60 + r.minute;
}

std::string LogLine(const TimeLogRecord& r, const LogFormats& formats) {
    return TwoDigitDate(formats.dateOrder, formats.dateSeparator, r.year, r.month, r.day) + "  " +
           LogTimePart(formats.timeFormat, formats.timeSeparator, r.hour, r.minute) +
           (r.action == ActionLogOff ? "Log off" : "Log on ") + "  ";
}

}  // namespace

std::string TwoDigitDate(std::int16_t dateOrder, char separator, int year, int month, int day) {
    // The second remainder keeps a negative year in 0 to 99: -7 becomes 93.
    std::string y = TwoDigits(((year % 100) + 100) % 100);
    std::string m = TwoDigits(month);
    std::string d = TwoDigits(day);
    std::string s(1, separator);
    if (dateOrder == 3) return d + s + m + s + y;
    if (dateOrder == 6) return y + s + m + s + d;
    return m + s + d + s + y;
}

std::string LogTimePart(int timeFormat, const std::string& separator, int hour, int minute) {
    if (timeFormat != 0) return TwoDigits(hour) + TwoDigits(minute) + "      ";
    // Minute 719 is 11:59, the last of the morning. Hour 0 and hour 12 both show as 12: 0:05 is
    // "12:05 AM" and 12:05 is "12:05 PM".
    bool morning = hour * 60 + minute <= 719;
    int shown = morning ? hour : hour - 12;
    if (morning && shown == 0) shown = 12;
    if (!morning && shown < 1) shown = 12;
    return (shown < 10 ? " " : "") + std::to_string(shown) + separator + TwoDigits(minute) + (morning ? " AM" : " PM") +
           "  ";
}

std::string LogSpanPart(const HoursMinutes& span) {
    std::string part;
    // One blank for each limit the hours stay below: 7 hours get four blanks, 120 get two, and
    // 10000 or more get none.
    for (std::int64_t limit : {10000, 1000, 100, 10})
        if (span.hours < limit) part += ' ';
    return part + std::to_string(span.hours) + ":" + TwoDigits(span.minutes);
}

std::int64_t LogSpan(const TimeLogRecord& start, const TimeLogRecord& end) {
    return (MinuteOf(end) - MinuteOf(start)) * 60;
}

HoursMinutes SplitHoursMinutes(std::int64_t seconds) {
    HoursMinutes split;
    split.hours = seconds / 3600;
    split.minutes = static_cast<std::int32_t>((seconds - split.hours * 3600) / 60);
    return split;
}

void AddHoursMinutes(const HoursMinutes& add, HoursMinutes& total) {
    total.hours += add.hours;
    total.minutes += add.minutes;
    // 3:50 plus 1:20 first gives 4:70, which carries to 5:10.
    if (total.minutes > 59) {
        total.hours += total.minutes / 60;
        total.minutes %= 60;
    }
}

std::vector<std::string> BuildLogLines(const std::vector<TimeLogRecord>& records, const LogFormats& formats,
                                       bool computerLog) {
    std::vector<std::string> lines;
    HoursMinutes total;
    bool waiting = true;
    TimeLogRecord start;
    for (const TimeLogRecord& record : records) {
        if (record.action == ActionNone) continue;
        // The earliest pending log-on is kept: on at 9:00, on again at 10:00 and off at 11:30
        // gives 2:30.
        if (record.action == ActionLogOn && waiting) {
            start = record;
            waiting = false;
        }
        std::string line = LogLine(record, formats);
        // A log-off without a pending log-on is listed without a time and adds nothing to the
        // total.
        if (!waiting && record.action == ActionLogOff) {
            waiting = true;
            HoursMinutes span;
            AddHoursMinutes(SplitHoursMinutes(LogSpan(start, record)), span);
            AddHoursMinutes(span, total);
            line += LogSpanPart(span);
        }
        lines.push_back(line);
    }
    lines.push_back("  ");
    lines.push_back(std::string(computerLog ? "Total Computer Time - " : "Total Time - ") +
                    std::to_string(total.hours) + ":" + TwoDigits(total.minutes));
    return lines;
}

}  // namespace kiv
