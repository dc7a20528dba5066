// kiv import: the events of any calendar file added to the event file, with a report of what
// each had to lose.
//
// The calendar is read before the data folder is locked; from the reading of the event
// file's events (to find the ones there already) through the last record added, the lock is
// held the whole time, so that two imports of one calendar never add an event twice.
#include <algorithm>
#include <array>
#include <memory>

#include "app/program.h"
#include "app/verbs/calendar_files.h"
#include "app/verbs/verb_table.h"
#include "platform/files.h"

namespace kiv {

namespace {

struct Stored {
    int imported = 0, changed = 0, notAdded = 0;
    std::string failure;  // why the rest was not stored, or ""
};

std::string CountsLine(const Stored& stored, int skipped) {
    std::string line = ImportCounts(stored.imported, stored.changed, skipped);
    if (stored.notAdded > 0) line += ", not added " + std::to_string(stored.notAdded);
    return line;
}

std::string FullFileLine(int notAdded, bool dryRun) {
    return "the event file would hold more than " + std::to_string(kLastEventRecord) +
           " events, the most its lists can number: " + std::to_string(notAdded) +
           (dryRun ? " events would not be added" : " events were not added");
}

std::vector<EventRecord> EventsOfFile(Program& kiv) {
    std::vector<EventRecord> events;
    for (auto& [n, e] : EventsOf(kiv, EventFileKind::Events)) events.push_back(e);
    return events;
}

// Adds the events in order, each counted once its record is written.
Stored StoreEvents(Program& kiv, EventAdder& adder, const IcalImport& result) {
    Stored stored;
    std::size_t i = 0;
    for (; i < result.events.size(); ++i) {
        kiv.store.CurrentEvent = result.events[i];
        EventAdder::Result added = adder.Add();
        if (added == EventAdder::Result::Full) {
            stored.failure = FullFileLine(static_cast<int>(result.events.size() - i), false);
            break;
        }
        if (added == EventAdder::Result::Failed) {
            stored.failure = "not saved: a record could not be written to kiv.d8a (is the disk full?)";
            break;
        }
        ++(result.eventChanged[i] ? stored.changed : stored.imported);
    }
    stored.notAdded = static_cast<int>(result.events.size() - i);
    if (!adder.Close() && stored.failure.empty()) {
        stored.failure = "not saved: kiv.d8a did not close cleanly; its last records may be lost";
        stored.notAdded += stored.imported + stored.changed;
        stored.imported = stored.changed = 0;
    }
    return stored;
}

int Report(VerbContext& c, const IcalImport& result, const Stored& stored, bool dryRun) {
    for (const std::string& line : result.report) c.err += "kiv import: " + line + "\n";
    if (!stored.failure.empty()) c.err += "kiv import: " + stored.failure + "\n";
    c.err += CountsLine(stored, result.skipped) + (dryRun ? " (dry run: nothing was written)" : "") + "\n";
    return stored.failure.empty() ? kVerbDone : kVerbFailed;
}

int Unreadable(VerbContext& c, const IcalImport& result, const std::string& path) {
    for (const std::string& line : result.report) c.err += "kiv import: " + line + "\n";
    return c.Fail("import", path + " holds no calendar");
}

}  // namespace

int RunImportVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 1> flags = {"dry-run"};
    VerbArguments args = ReadArguments(arguments, {}, flags);
    if (!args.error.empty()) return c.Refuse("import", args.error);
    if (args.words.size() != 1) return c.Refuse("import", "name one calendar file to read, or - for standard input");
    const std::string& path = args.words.front();
    WhenMissing missing = args.Has("dry-run") ? WhenMissing::NoEvents : WhenMissing::MakeFiles;
    if (std::optional<int> refused = CheckEventFileFor(c, "import", EventFileKind::Events, missing)) return *refused;
    std::optional<std::string> text = ReadCalendarFile(c.callerFiles, path);
    if (!text) return c.Fail("import", "cannot read " + path);
    const KivIcalFunctions* ical = Calendars(c, "import");
    if (!ical) return kVerbFailed;
    CalendarReading reading(*ical, *text);
    text.reset();
    bool afterLast = c.kiv.settings.Options.SaveEventOrder != 0;

    if (args.Has("dry-run")) {
        IcalImport result = reading.SortOut(EventsOfFile(c.kiv));
        if (!result.refusal.empty()) return c.Fail("import", path + ": " + result.refusal);
        if (!result.readable) return Unreadable(c, result, path);
        EventAdder room(c.kiv, afterLast, OpenMode::Read);
        Stored would;
        // A folder without an event file yet would get a new one, with room for them all.
        std::int32_t free = room.opened() || c.kiv.files().Exists(kEventFileName) ? room.Room() : kLastEventRecord;
        int fit = std::min<int>(free, static_cast<int>(result.events.size()));
        for (int i = 0; i < fit; ++i) ++(result.eventChanged[i] ? would.changed : would.imported);
        would.notAdded = static_cast<int>(result.events.size()) - fit;
        if (would.notAdded > 0) would.failure = FullFileLine(would.notAdded, true);
        return Report(c, result, would, true);
    }

    std::unique_ptr<FolderLock> lock = c.kiv.files().LockFolder();
    if (!lock) {
        if (!c.kiv.files().FolderWritable())
            return c.Fail("import", "not saved: The Data Folder Cannot Be Written: " + c.dataFolder);
        return c.Fail("import", "not saved: another copy of Kiv kept the data folder locked");
    }
    IcalImport result = reading.SortOut(EventsOfFile(c.kiv));
    if (!result.refusal.empty()) return c.Fail("import", path + ": " + result.refusal);
    if (!result.readable) return Unreadable(c, result, path);
    Stored stored;
    if (!result.events.empty()) {
        EventAdder adder(c.kiv, afterLast);
        if (adder.opened()) {
            stored = StoreEvents(c.kiv, adder, result);
        } else {
            stored.notAdded = static_cast<int>(result.events.size());
            stored.failure = "not saved: kiv.d8a cannot be opened for writing";
        }
    }
    return Report(c, result, stored, false);
}

}  // namespace kiv
