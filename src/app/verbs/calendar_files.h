// What export and import share: the calendar module, loaded on first use, the records handed
// to it and back, and the calendar files named on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/verbs/verb_support.h"
#include "ical/ical_exchange.h"
#include "ical/ical_module.h"

namespace kiv {

// The calendar module's functions, or nothing when it cannot be loaded (said on err).
const KivIcalFunctions* Calendars(VerbContext& c, std::string_view verb);

// A calendar written by the module one event at a time (see IcalWriter).
class CalendarWriter {
public:
    CalendarWriter(const KivIcalFunctions& ical, const std::string& stampUtc);
    ~CalendarWriter();
    CalendarWriter(const CalendarWriter&) = delete;
    CalendarWriter& operator=(const CalendarWriter&) = delete;

    const std::string& head() const { return head_; }
    std::string Event(const EventRecord& event, std::vector<std::string>& report);
    // The last lines; after it, exported() is the number of events written.
    std::string Tail();
    int exported() const { return exported_; }

private:
    const KivIcalFunctions& ical_;
    KivIcalWriter* writer_;
    std::string head_;
    int exported_ = 0;
};

// A calendar read by the module (see ReadCalendar), sorted out against the events of the
// file as often as asked.
class CalendarReading {
public:
    CalendarReading(const KivIcalFunctions& ical, const std::string& text);
    ~CalendarReading();
    CalendarReading(const CalendarReading&) = delete;
    CalendarReading& operator=(const CalendarReading&) = delete;

    IcalImport SortOut(const std::vector<EventRecord>& existing) const;

private:
    const KivIcalFunctions& ical_;
    KivIcalReading* reading_;
};

// A calendar file, or standard input for "-".
std::optional<std::string> ReadCalendarFile(Files& files, const std::string& path);

}  // namespace kiv
