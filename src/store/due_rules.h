// The due rule of one event: resolve the open parts of its date against today, build its
// window of early-notice dates and answer due, pending or neither.
#pragma once

#include <cstdint>

#include "store/calendar.h"
#include "store/event_record.h"

namespace kiv {

struct StoreState;

// Results of CheckEventDue.
inline constexpr int kNotDue = 0;
inline constexpr int kDueToday = 1;
inline constexpr int kPending = 2;

// Fills NoticeWindow: entry 0 the date (open parts taken from today), entries 1 .. count-1
// the days before it, stepping back with PlainMonthLength (so February always has 28
// days). Unfilled entries are zero.
void BuildNoticeWindow(Store store, int month, int day, int year, int count);
void BuildNoticeWindowOn(StoreState& store, int month, int day, int year, int count, const Date& today);

// kDueToday, kPending or kNotDue for the record, with NoticeWindow and EventDateKey set.
// Reads today from the clock once and hands it to CheckEventDueOn.
int CheckEventDue(Store store, const EventRecord& record);
// The rule itself, for any given today.
int CheckEventDueOn(StoreState& store, const EventRecord& record, const Date& today);

}  // namespace kiv
