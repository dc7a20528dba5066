// The rules of entering an event: which field holds which date part, what a typed event
// must satisfy, and the tables of the category and priority dialogs. Pure functions; the
// dialog procedures read and fill their controls and call these.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/event_record.h"

namespace kiv {

// Which control holds each date part, and the three part names in the order of the
// controls (left to right, or top to bottom).
struct DateFieldLayout {
    int month;
    int day;
    int year;
    std::array<std::string_view, 3> labels;
};

// DLG_EDITDATE: the fields 110, 114, 111 (left to right) by DateOrder.
DateFieldLayout EditDateFieldLayout(std::int16_t dateOrder);

// Day and month fields take 2 characters, the year field 4.
inline constexpr int kDayMonthChars = 2;
inline constexpr int kYearChars = 4;
inline constexpr int kEarlyDaysChars = 2;
inline constexpr int kMaxEarlyDays = 14;

// A month of 0 or a day of 0 always fits; otherwise the day must exist in the month. 29
// February exists only in a given leap year (year as stored, 1 or more): an every-year
// event on it would come only one year in four, so an open year refuses it.
bool ValidMonthDay(long month, long day, long year);

// What the user typed into DLG_EDITDATE, as the fields give it.
struct TypedEvent {
    std::string month;
    std::string day;
    std::string year;
    std::string earlyDays;
    std::string notice;
};

// The caption of every entry message box.
inline constexpr const char* kEntryMessageCaption = "Event NOT Added";

// Checks the typed event in the order the event dialog reports problems. nullptr when it
// is valid: then event holds the notice, the date (a year 91..99 made 1991..1999) and the
// early notice, and nothing else of it is touched. Otherwise the message to show.
const char* CheckTypedEvent(const TypedEvent& typed, EventRecord& event);

// The early notice the event dialog shows for a stored value: limited to 0..14.
int ShownEarlyDays(int stored);

// A row of the category dialog: the code, its radio button and the priority preset of an
// event of that category that has none yet.
struct CategoryChoice {
    std::uint16_t code;
    int radio;
    std::int16_t presetPriority;
};
std::span<const CategoryChoice> CategoryChoices();
// The row of a code; nullptr outside 1..10.
const CategoryChoice* CategoryChoiceOf(std::uint16_t code);
// The row the priority dialog uses: the code's, or General/Misc.'s outside 1..10.
const CategoryChoice& PriorityRowOf(std::uint16_t code);

// A radio button of the priority dialog and the priority it stands for.
struct PriorityChoice {
    int radio;
    std::int16_t priority;
};
std::span<const PriorityChoice> PriorityChoices();

}  // namespace kiv
