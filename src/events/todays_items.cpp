#include "events/todays_items.h"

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
    KeptEvents listed;
    DueScan scan = CollectDueEventsOn(kiv, day, &listed);
    items.complete = scan.complete;
    ForEachListedEvent(kiv, listed, [&](std::int32_t n, const EventRecord& e) {
        TodaysEvent item;
        item.record = n;
        item.event = e;
        item.due = CheckEventDueOn(kiv.store, e, day) == kDueToday;
        item.date = kiv.store.NoticeWindow[0];
        item.daysAhead = item.due ? 0 : DaysAhead(kiv.store, day);
        items.events.push_back(item);
        return true;
    });
    FreeEventList(kiv);
    std::vector<TicklerRecord> ticklers;
    ReadAllTicklers(kiv, ticklers);
    int weekday = WeekdayOfDate(kiv, day.year, day.month, day.day);
    for (const TicklerRecord& t : ticklers)
        if (t.weekday == weekday) items.ticklers.push_back(t.text);
    return items;
}

}  // namespace kiv
