/*
 * Answers weekday questions from two tables in the store's state: a byte per year picks a year
 * type, which holds the weekday of 1 January and the leap flag. FirstWeekdayOfMonth hands that
 * year type back, so MonthLength can use it without another lookup.
 */
#include "store/calendar.h"

#include <algorithm>

#include "platform/clock.h"
#include "store/store_state.h"

namespace kiv {

namespace {

constexpr std::array<int, 12> kDaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

void InitCalendarTables(Store store) {
    store.state().YearTypeTable = MakeYearTypeTable();
    store.state().YearIndex = MakeYearIndex();
}

YearType YearInfo(Store store, int year) {
    const StoreState& state = store.state();
    int clamped = std::clamp(year, kFirstCalendarYear, kLastCalendarYear);
    std::uint8_t entry = state.YearIndex[static_cast<std::size_t>(clamped - kFirstCalendarYear)];
    // The remainder keeps the index inside the table whatever byte YearIndex holds.
    return state.YearTypeTable[entry % state.YearTypeTable.size()];
}

int FirstWeekdayOfMonth(Store store, int month, int year, YearType& info) {
    month = std::clamp(month, 1, 12);
    info = YearInfo(store, year);
    int days = kDaysBeforeMonth[static_cast<std::size_t>(month - 1)];
    // kDaysBeforeMonth counts 28 days for February. For March 2024, weekday 1 plus 59 plus the
    // leap day is 61, and 61 % 7 gives 5, a Friday.
    if (month >= 3 && info.leap == 1) ++days;
    return (info.weekday + days) % 7;
}

int MonthLength(int month, const YearType& info) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return info.leap == 1 ? 29 : 28;
    default: return 5;
    }
}

int DayNumber(int day, int month, int flag) {
    // No leap day is added: 1 March is 60 in every year, or 59 with flag set.
    int before = (month >= 2 && month <= 12) ? kDaysBeforeMonth[static_cast<std::size_t>(month - 1)] : 0;
    return day + before - (flag != 0 ? 1 : 0);
}

Date ReadToday(Store store) {
    LocalTime now = store.clock().Now();
    return Date{static_cast<std::int16_t>(now.year), static_cast<std::int8_t>(now.month),
                static_cast<std::int8_t>(now.day)};
}

}  // namespace kiv
