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

IcalExport ExportThrough(const KivIcalFunctions& ical, const std::vector<EventRecord>& events, const std::string& stamp);
IcalImport ImportThrough(const KivIcalFunctions& ical, const std::string& text, const std::vector<EventRecord>& existing);

// The time now, as an iCalendar UTC stamp.
std::string UtcStamp();

// A calendar file is written whole beside the old one and renamed over it.
bool WriteWholeFile(Files& files, const std::string& path, const std::string& text);
// A calendar file, or standard input for "-".
std::optional<std::string> ReadWholeFile(Files& files, const std::string& path);

}  // namespace kiv
