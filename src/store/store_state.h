// The event store's shared state: the record buffer, the calendar tables, the due-rule
// results and the selection lists.
#pragma once

#include <array>
#include <cstdint>

#include "store/calendar.h"
#include "store/event_list.h"
#include "store/event_record.h"

namespace kiv {

struct StoreState {
    // The one event buffer the store operations and the event dialogs share.
    EventRecord CurrentEvent;

    // Calendar tables (InitCalendarTables).
    YearTypeTableArray YearTypeTable = MakeYearTypeTable();
    YearIndexArray YearIndex = MakeYearIndex();

    // Results of the last CheckEventDue: the dates on which the event counts as due
    // (entry 0) or pending (entries 1..13), unfilled entries zero; and the DateKey of
    // entry 0 at 00:00, 0 after a free record.
    std::array<Date, kNoticeWindowSize> NoticeWindow{};
    std::int64_t EventDateKey = 0;

    // The selection of events being shown or printed, and the lines of a printout.
    EventListState EventList;
    PrintLinesState PrintLines;
    std::uint32_t PrintLineCount = 0;  // lines added since a report last set it to 0
};

}  // namespace kiv
