// What today's check puts in front of the user on a day, as plain data: the events due or
// pending in the order the check shows them, then the day's ticklers. The command line's
// "due" and the day's notification read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"
#include "store/calendar.h"
#include "store/event_record.h"

namespace kiv {

struct TodaysEvent {
    std::int32_t record = 0;
    EventRecord event;
    bool due = false;   // due on the day; else pending inside its early notice
    Date date;          // the date it falls on
    int daysAhead = 0;  // days from the day to that date, by the early-notice window
};

struct TodaysItems {
    std::vector<TodaysEvent> events;
    std::vector<std::string> ticklers;  // Windows-1252
    bool complete = true;               // false when the event list ran out of room
};

TodaysItems CollectTodaysItems(Program& kiv, const Date& day);

}  // namespace kiv
