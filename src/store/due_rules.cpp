#include "store/due_rules.h"

#include <algorithm>
#include <array>

#include "store/store_state.h"

namespace kiv {

namespace {

struct ResolvedDate {
    int month;
    int day;
    int year;
};

// Whether today is already past day d of this month: then the event stands for day d of
// the next month.
bool DayIsPast(int d, const Date& today) { return today.day > d; }

ResolvedDate Resolve(int m, int d, int y, const Date& today) {
    const int tm = today.month, td = today.day, ty = today.year;
    const bool month = m >= 1, day = d >= 1, year = y >= 1;
    const int nextYearIfJanuary = (tm == 12 && m == 1) ? ty + 1 : ty;

    if (!month && !day && !year) return {0, td, ty};
    if (year && !month && !day) return {y == ty ? tm : 1, y == ty ? td : 1, y};
    if (month && !day && !year) return {m, m == tm ? td : 1, nextYearIfJanuary};
    if (day && !month && !year) {
        if (!DayIsPast(d, today)) return {tm, d, ty};
        return tm + 1 > 12 ? ResolvedDate{1, d, ty + 1} : ResolvedDate{tm + 1, d, ty};
    }
    if (month && day && !year) return {m, d, nextYearIfJanuary};
    if (day && year && !month) {
        // The year is the event's own: it does not move when the month rolls over.
        if (!DayIsPast(d, today)) return {tm, d, y};
        return {tm + 1 > 12 ? 1 : tm + 1, d, y};
    }
    if (month && year && !day) return {m, m == tm ? td : 1, y};
    return {m, d, y};
}

std::uint32_t Packed(const Date& date) {
    return static_cast<std::uint16_t>(date.year) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(date.month)) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(date.day)) << 24;
}

// The first `filled` entries that equal today, one bit each (bit i for entry i); the
// entries after them are all zero and equal no day. Every filled entry is compared without
// an early exit: a scan meets a different window on every record, and a branch per entry
// would be guessed wrong most of the time.
unsigned MatchingEntries(const std::array<Date, kNoticeWindowSize>& window, int filled, const Date& today) {
    const std::uint32_t wanted = Packed(today);
    unsigned mask = 0;
    for (int i = 0; i < filled; ++i)
        mask |= static_cast<unsigned>(Packed(window[static_cast<std::size_t>(i)]) == wanted) << i;
    return mask;
}

Date MakeDate(int month, int day, int year) {
    return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
}

// BuildNoticeWindowOn, answering how many entries it filled (1 to 14). An early notice of
// 0 or 1 fills entry 0 alone; n fills entries 0 to n - 1, each a day before the one before.
int FillNoticeWindow(StoreState& store, int month, int day, int year, int count, const Date& today) {
    if (month < 1) month = today.month;
    if (day < 1) day = today.day;
    if (year < 1) year = today.year;
    const int filled = std::clamp(count, 1, static_cast<int>(kNoticeWindowSize));
    auto& window = store.NoticeWindow;
    for (int i = 0;;) {
        window[static_cast<std::size_t>(i)] = MakeDate(month, day, year);
        if (++i == filled) break;
        if (--day >= 1) continue;
        if (--month < 1) {
            month = 12;
            if (--year < 1) year = 0;
        }
        day = PlainMonthLength(month);
    }
    std::fill(window.begin() + filled, window.end(), Date{0, 0, 0});
    return filled;
}

}  // namespace

void BuildNoticeWindowOn(StoreState& store, int month, int day, int year, int count, const Date& today) {
    FillNoticeWindow(store, month, day, year, count, today);
}

void BuildNoticeWindow(Store store, int month, int day, int year, int count) {
    BuildNoticeWindowOn(store.state(), month, day, year, count, ReadToday(store));
}

int CheckEventDueOn(StoreState& store, const EventRecord& record, const Date& today) {
    store.EventDateKey = 0;
    if (record.inUse == 0) return kNotDue;
    ResolvedDate date = Resolve(record.month, record.day, record.year, today);
    int filled = FillNoticeWindow(store, date.month, date.day, date.year, record.earlyDays, today);
    store.EventDateKey = DateKey(store.NoticeWindow[0], TimeOfDay{0, 0});
    // The first entry equal to today decides: entry 0 is the day itself, the others the
    // days of early notice.
    unsigned matches = MatchingEntries(store.NoticeWindow, filled, today);
    if (matches == 0) return kNotDue;
    return (matches & 1u) != 0 ? kDueToday : kPending;
}

int CheckEventDue(Store store, const EventRecord& record) {
    return CheckEventDueOn(store.state(), record, ReadToday(store));
}

}  // namespace kiv
