// kiv import: the events of any calendar file added to the event file, with a report of what
// each had to lose.
#include <array>

#include "app/program.h"
#include "app/verbs/calendar_files.h"
#include "app/verbs/verb_table.h"
#include "platform/files.h"

namespace kiv {

int RunImportVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 1> flags = {"dry-run"};
    VerbArguments args = ReadArguments(arguments, {}, flags);
    if (!args.error.empty()) return c.Refuse("import", args.error);
    if (args.words.size() != 1) return c.Refuse("import", "name one calendar file to read, or - for standard input");
    if (!c.kiv.files().Exists(kEventFileName)) return c.Fail("import", "there is no event file kiv.d8a here");
    std::optional<std::string> text = ReadWholeFile(c.callerFiles, args.words.front());
    if (!text) return c.Fail("import", "cannot read " + args.words.front());
    const KivIcalFunctions* ical = Calendars(c, "import");
    if (!ical) return kVerbFailed;
    std::vector<EventRecord> existing;
    for (auto& [n, e] : EventsOf(c.kiv, EventFileKind::Events)) existing.push_back(e);
    IcalImport result = ImportThrough(*ical, *text, existing);
    for (const std::string& line : result.report) c.err += "kiv import: " + line + "\n";
    if (!result.readable) return c.Fail("import", args.words.front() + " holds no calendar");
    bool dryRun = args.Has("dry-run");
    std::size_t stored = 0;
    if (!dryRun) {
        for (const EventRecord& e : result.events) {
            if (!StoreNew(c.kiv, e)) break;
            ++stored;
        }
    }
    c.err += ImportCounts(result) + (dryRun ? " (dry run: nothing was written)" : "") + "\n";
    if (!dryRun && stored < result.events.size())
        return c.Fail("import", "Your Event Was NOT Saved: " + std::to_string(result.events.size() - stored) +
                                    " of the events were not added");
    return kVerbDone;
}

}  // namespace kiv
