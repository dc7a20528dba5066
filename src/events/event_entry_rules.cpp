/*
 * Turns the fields typed in the event dialog into a checked record and holds the tables behind its
 * follow-up dialogs. CheckTypedEvent reads the numbers, has ValidMonthDay judge the date and
 * writes to the record only after the last check. The tables are constant, so the pointers and
 * spans handed out stay valid.
 */
#include "events/event_entry_rules.h"

#include <algorithm>

#include "common/number_text.h"
#include "events/event_format.h"
#include "store/calendar.h"
#include "store/category.h"

namespace kiv {

namespace {

// Lookups go by code, not by position, but the General row must stay: PriorityRowOf falls back on
// it without a null test.
constexpr std::array<CategoryChoice, 10> kCategoryChoices{{
    {CategoryBill, 403, 4},
    {CategoryBirthday, 406, 3},
    {CategoryComputer, 405, 2},
    {CategoryIncome, 404, 2},
    {CategoryLegal, 407, 5},
    {CategoryMedical, 402, 5},
    {CategoryMeeting, 408, 3},
    {CategoryGeneral, 401, 1},
    {CategorySports, 409, 1},
    {CategoryVehicle, 410, 2},
}};

// The radio ids skip 502, so a priority cannot be computed from its id: 501 gives 4, but 503 gives
// 3.
constexpr std::array<PriorityChoice, 5> kPriorityChoices{{
    {500, 5},
    {501, 4},
    {503, 3},
    {504, 2},
    {505, 1},
}};

}  // namespace

// The three numbers are the controls for month, day and year, in that order, while the labels
// follow the controls' order on screen.
DateFieldLayout EditDateFieldLayout(std::int16_t dateOrder) {
    switch (PartOrderOf(dateOrder)) {
    case PartOrder::DayMonthYear: return {114, 110, 111, {"Day", "Month", "Year"}};
    case PartOrder::YearMonthDay: return {114, 111, 110, {"Year", "Month", "Day"}};
    case PartOrder::MonthDayYear: break;
    }
    return {110, 114, 111, {"Month", "Day", "Year"}};
}

// A zero part returns before the range tests, so month 13 with day 0 passes here; CheckTypedEvent
// therefore tests the ranges first.
bool ValidMonthDay(long month, long day, long year) {
    if (month == 0 || day == 0) return true;
    if (month < 1 || month > 12 || day < 0) return false;
    if (month == 2 && day == 29) return year >= 1 && IsGregorianLeapYear(static_cast<int>(year));
    return day <= PlainMonthLength(static_cast<int>(month));
}

const char* CheckTypedEvent(const TypedEvent& typed, EventRecord& event) {
    long day = ReadNumber(typed.day);
    long month = ReadNumber(typed.month);
    long year = ReadNumber(typed.year);
    if (typed.notice.empty()) return "No Event Was Entered";
    if (month < 0 || month > 12) return "Illegal Month Was Entered";
    if (day < 0 || day > 31) return "Illegal Day Was Entered";
    if (year < 0) return "Illegal Year Was Entered";
    // The year is completed before the date test, so 29 February 93 is judged as 1993 and refused.
    int fullYear = FullYear(year);
    if (!ValidMonthDay(month, day, fullYear)) return "Illegal Date Format Entered";
    long early = ReadNumber(typed.earlyDays);
    if (early < 0 || early > kMaxEarlyDays) return "Illegal Early Event (0-14) Entered";
    // Nothing can fail from here on, so a refused entry leaves the record as it was. An overlong
    // notice is cut, not refused.
    event.notice = typed.notice.substr(0, kNoticeMaxLength);
    event.month = static_cast<std::int8_t>(month);
    event.day = static_cast<std::int8_t>(day);
    // The field takes four characters, so every year typed fits the record's 16 bits.
    event.year = static_cast<std::int16_t>(std::min(fullYear, 32767));
    event.earlyDays = static_cast<std::int8_t>(early);
    return nullptr;
}

int ShownEarlyDays(int stored) { return std::clamp(stored, 0, kMaxEarlyDays); }

std::span<const CategoryChoice> CategoryChoices() { return kCategoryChoices; }

const CategoryChoice* CategoryChoiceOf(std::uint16_t code) {
    for (const CategoryChoice& choice : kCategoryChoices)
        if (choice.code == code) return &choice;
    return nullptr;
}

const CategoryChoice& PriorityRowOf(std::uint16_t code) {
    const CategoryChoice* row = CategoryChoiceOf(code);
    return row ? *row : *CategoryChoiceOf(CategoryGeneral);
}

std::span<const PriorityChoice> PriorityChoices() { return kPriorityChoices; }

}  // namespace kiv
