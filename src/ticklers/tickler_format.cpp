/*
 * Turns weekday numbers into names and list lines, and dates into weekday numbers from 0 for
 * Sunday, with the month's first weekday taken from the calendar store.
 */
#include "ticklers/tickler_format.h"

#include <array>

#include "app/program.h"
#include "platform/clock.h"
#include "store/calendar.h"

namespace kiv {

namespace {

constexpr std::array<const char*, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::size_t kPaddedNameWidth = 11;

bool IsWeekday(std::uint16_t weekday) { return weekday < kWeekdayNames.size(); }

}  // namespace

std::string WeekdayName(std::uint16_t weekday) { return IsWeekday(weekday) ? kWeekdayNames[weekday] : "Error"; }

std::string PaddedWeekdayName(std::uint16_t weekday) {
    std::string name = IsWeekday(weekday) ? kWeekdayNames[weekday] : "";
    // Pads so that the texts line up in the list's fixed-width font: "Wednesday", the longest
    // name, still gets two blanks.
    name.resize(kPaddedNameWidth, ' ');
    return name;
}

std::string FormatTicklerLine(const TicklerRecord& tickler) {
    return PaddedWeekdayName(tickler.weekday) + tickler.text;
}

int WeekdayOfDate(Program& kiv, int year, int month, int day) {
    YearType info;
    int first = FirstWeekdayOfMonth(kiv, month, year, info);
    // The 1st adds nothing, hence the - 1: with first 3, day 15 gives 17 % 7 = 3.
    return (first + day - 1) % 7;
}

int WeekdayOfToday(Program& kiv) {
    LocalTime now = kiv.clock().Now();
    return WeekdayOfDate(kiv, now.year, now.month, now.day);
}

}  // namespace kiv
