// kiv export: the events of the event (or old-event) file as one iCalendar file.
#include <array>

#include "app/program.h"
#include "app/verbs/calendar_files.h"
#include "app/verbs/verb_table.h"
#include "platform/files.h"

namespace kiv {

int RunExportVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 1> flags = {"old"};
    VerbArguments args = ReadArguments(arguments, {}, flags);
    if (!args.error.empty()) return c.Refuse("export", args.error);
    if (args.words.size() != 1) return c.Refuse("export", "name one file to write, or - for standard output");
    EventFileKind which = args.Has("old") ? EventFileKind::Saved : EventFileKind::Events;
    if (!c.kiv.files().Exists(EventFileName(which)))
        return c.Fail("export", std::string("there is no file ") + EventFileName(which) + " here");
    const KivIcalFunctions* ical = Calendars(c, "export");
    if (!ical) return kVerbFailed;
    std::vector<EventRecord> events;
    for (auto& [n, e] : EventsOf(c.kiv, which)) events.push_back(e);
    IcalExport result = ExportThrough(*ical, events, UtcStamp());
    for (const std::string& line : result.report) c.err += "kiv export: " + line + "\n";
    const std::string& target = args.words.front();
    if (target == "-") {
        c.out += result.text;
    } else if (!WriteWholeFile(c.callerFiles, target, result.text)) {
        return c.Fail("export", "cannot write " + target);
    }
    c.err += "Exported " + std::to_string(result.exported) + " of " + std::to_string(events.size()) + " events\n";
    return kVerbDone;
}

}  // namespace kiv
