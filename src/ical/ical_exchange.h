// Kiv's events as iCalendar, and iCalendar from any calendar as Kiv's events.
//
// An event becomes a VEVENT that other calendars show on the same days: its date with the
// open parts as an all-day DTSTART and an RRULE, its early notice as a VALARM, its
// category, priority and notice as CATEGORIES, PRIORITY and SUMMARY, and the record's own
// fields in X-KIV-RECORD, so that Kiv reads its own file back exactly. Reading takes every
// component Kiv can hold; what it cannot hold whole is carried in the nearest form or
// skipped, each with a line of the report saying so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/calendar.h"
#include "store/event_record.h"

namespace kiv {

// The stable identity of an event: the same fields give the same UID in every export, so
// an event imported twice is found again. Identical events in one file get "-2", "-3" ...
std::string EventUid(const EventRecord& event);

struct IcalExport {
    std::string text;                 // the calendar, CRLF line ends
    std::vector<std::string> report;  // events that were left out, and why
    int exported = 0;
};

// The in-use events, in their order. stampUtc is the DTSTAMP of every event
// ("YYYYMMDDTHHMMSSZ").
IcalExport ExportEvents(const std::vector<EventRecord>& events, const std::string& stampUtc);

struct IcalImport {
    std::vector<EventRecord> events;  // in the calendar's order, ready to add
    std::vector<std::string> report;  // one line for each component changed or skipped
    int imported = 0;                 // taken whole
    int changed = 0;                  // taken in the nearest form Kiv has
    int skipped = 0;
    bool readable = true;  // false when the text is no calendar at all
};

// existing: the events already in the file, so that events found there are not added again.
IcalImport ImportEvents(std::string_view text, const std::vector<EventRecord>& existing);

// The closing line of an import report: "Imported 3, changed 1, skipped 2".
inline std::string ImportCounts(const IcalImport& result) {
    return "Imported " + std::to_string(result.imported) + ", changed " + std::to_string(result.changed) +
           ", skipped " + std::to_string(result.skipped);
}

}  // namespace kiv
