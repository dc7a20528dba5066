#include "events/todays_items.h"

#include <map>

#include "events/todays_check.h"
#include "store/due_rules.h"
#include "store/event_list.h"
#include "ticklers/tickler_file.h"
#include "ticklers/tickler_format.h"

namespace kiv {

namespace {

// The place of the day in the event's early-notice window: 0 for its own date.
int DaysAhead(const StoreState& store, const Date& day) {
    for (std::size_t k = 0; k < store.NoticeWindow.size(); ++k)
        if (store.NoticeWindow[k] == day) return static_cast<int>(k);
    return 0;
}

}  // namespace

TodaysItems CollectTodaysItems(Program& kiv, const Date& day) {
    TodaysItems items;
    // The scan keeps the events it lists, so none is read a second time.
    std::vector<std::pair<std::int32_t, EventRecord>> listed;
    DueScan scan = CollectDueEventsOn(kiv, day, &listed);
    items.complete = scan.complete;
    std::map<std::int32_t, const EventRecord*> byNumber;
    for (const auto& [n, e] : listed) byNumber.emplace(n, &e);
    for (std::int32_t n = NextListedEvent(kiv); n != -1; n = NextListedEvent(kiv)) {
        TodaysEvent item;
        item.record = n;
        item.event = *byNumber.at(n);
        item.due = CheckEventDueOn(kiv.store, item.event, day) == kDueToday;
        item.date = kiv.store.NoticeWindow[0];
        item.daysAhead = item.due ? 0 : DaysAhead(kiv.store, day);
        items.events.push_back(item);
    }
    FreeEventList(kiv);
    std::vector<TicklerRecord> ticklers;
    ReadAllTicklers(kiv, ticklers);
    int weekday = WeekdayOfDate(kiv, day.year, day.month, day.day);
    for (const TicklerRecord& t : ticklers)
        if (t.weekday == weekday) items.ticklers.push_back(t.text);
    return items;
}

}  // namespace kiv
