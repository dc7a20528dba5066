// Kiv's events as iCalendar, and iCalendar from any calendar as Kiv's events.
//
// An event becomes a VEVENT that other calendars show on the same days: its date with the
// open parts as an all-day DTSTART and an RRULE, its early notice as a VALARM, its
// category, priority and notice as CATEGORIES, PRIORITY and SUMMARY, and the record's own
// fields in X-KIV-RECORD, so that Kiv reads its own file back exactly. Reading takes every
// component Kiv can hold; what it cannot hold whole is carried in the nearest form or
// skipped, each with a line of the report saying so.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/calendar.h"
#include "store/event_record.h"

namespace kiv {

// The stable identity of an event: the same fields give the same UID in every export, so
// an event imported twice is found again. Identical events in one file get "-2", "-3" ...
std::string EventUid(const EventRecord& event);

// ---- Writing --------------------------------------------------------------------------------

// libical writes no date after this year (it writes a null time instead): an event of a
// later year is left out of an export, and said so.
inline constexpr int kLastIcalYear = 3000;

// A calendar written one event at a time, so that its size never has to fit in memory:
// Head(), then Event() for each event in order, then Tail(). The texts end their lines in
// CRLF and together are one VCALENDAR.
class IcalWriter {
public:
    // stampUtc is the DTSTAMP of every event ("YYYYMMDDTHHMMSSZ").
    explicit IcalWriter(const std::string& stampUtc);
    std::string Head() const;
    // The VEVENT of an in-use event; "" for a free record, and for an event whose date can
    // never come due, which gets a line in report.
    std::string Event(const EventRecord& event, std::vector<std::string>& report);
    std::string Tail() const;
    int exported() const { return exported_; }

private:
    std::string stamp_;
    std::map<std::string, int> seen_;  // UIDs written so far, and how often
    int exported_ = 0;
};

struct IcalExport {
    std::string text;                 // the calendar, CRLF line ends
    std::vector<std::string> report;  // events that were left out, and why
    int exported = 0;
};

// The in-use events, in their order, as one calendar text.
IcalExport ExportEvents(const std::vector<EventRecord>& events, const std::string& stampUtc);

// ---- Reading --------------------------------------------------------------------------------

// A line longer than this, as it stands in the file or once its folded parts are joined, is
// no iCalendar any calendar writes: the file is refused before it costs time or memory.
inline constexpr std::size_t kIcalLineLimit = 1 << 20;

// What one component of a calendar gives: the event (none when it is skipped), and why it
// was changed or skipped. label names the component in the report lines.
struct IcalComponentReading {
    std::string label;
    std::string uid;
    std::optional<EventRecord> event;
    std::vector<std::string> changes;
    std::string skipReason;
};

// Every component of a calendar text: every VCALENDAR of it and every component with or
// without one around it, in the order of the file.
struct IcalReading {
    std::vector<IcalComponentReading> components;
    bool readable = true;  // false when the text is no calendar at all
    std::string refusal;   // why the whole file was refused ("line 3 is longer than ..."), or ""
};

IcalReading ReadCalendar(std::string_view text);

struct IcalImport {
    std::vector<EventRecord> events;  // in the calendar's order, ready to add
    std::vector<bool> eventChanged;   // for each event: taken in the nearest form, not whole
    std::vector<std::string> report;  // one line for each component changed or skipped
    int imported = 0;                 // taken whole
    int changed = 0;                  // taken in the nearest form Kiv has
    int skipped = 0;
    bool readable = true;  // false when the text is no calendar at all
    std::string refusal;   // as IcalReading's
};

// The events of a reading that are not there already. existing: the events of the file, so
// that events found there are not added again, one for one; a component that repeats an
// earlier one of the same calendar (the same event under the same UID) is not added twice.
IcalImport SortOutReading(const IcalReading& reading, const std::vector<EventRecord>& existing);

// ReadCalendar and SortOutReading in one.
IcalImport ImportEvents(std::string_view text, const std::vector<EventRecord>& existing);

// The closing line of an import report: "Imported 3, changed 1, skipped 2".
inline std::string ImportCounts(int imported, int changed, int skipped) {
    return "Imported " + std::to_string(imported) + ", changed " + std::to_string(changed) + ", skipped " +
           std::to_string(skipped);
}
inline std::string ImportCounts(const IcalImport& result) {
    return ImportCounts(result.imported, result.changed, result.skipped);
}

}  // namespace kiv
