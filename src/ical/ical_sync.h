// One calendar object of a CalDAV collection and the one Kiv event it stands for: read as
// import reads it, made new as export writes it, and edited in place so that another
// calendar's object keeps everything Kiv's change did not touch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/event_record.h"

namespace kiv {

struct ObjectReading {
    std::optional<EventRecord> event;  // none when the object holds no event Kiv can keep
    std::vector<std::string> report;   // import's "changed:" and "skipped:" lines
};

// The object's event (its main VEVENT; changes of single occurrences are left out, as said
// in the report).
ObjectReading ReadCalendarObject(std::string_view text);

// A new object holding the event, as export writes it, under the given UID.
std::string NewCalendarObject(const EventRecord& event, const std::string& uid, const std::string& stampUtc);

// The object with the properties that differ between the event as last agreed and the event
// now changed to Kiv's new values: a new text changes SUMMARY alone, a new date DTSTART (its
// time of day and zone kept, DTEND moved along) and the rule only where Kiv's form of it
// changed; every other property and component stays as it was. None when the text holds no
// event to edit.
std::optional<std::string> UpdatedCalendarObject(std::string_view text, const EventRecord& agreed,
                                                 const EventRecord& changed, const std::string& stampUtc);

}  // namespace kiv
