#include "app/command_verbs.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>

#include "app/program.h"
#include "common/number_text.h"
#include "events/event_entry_rules.h"
#include "events/todays_check.h"
#include "ical/ical_exchange.h"
#include "ical/ical_module.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/ui/ansi_text.h"
#include "settings/locale_formats.h"
#include "settings/options.h"
#include "store/category.h"
#include "store/due_rules.h"
#include "store/event_file.h"
#include "store/event_list.h"
#include "ticklers/tickler_file.h"
#include "ticklers/tickler_format.h"

namespace kiv {

namespace {

constexpr std::array<std::string_view, 5> kVerbs = {"due", "list", "add", "export", "import"};

// ---- The verbs' own options ------------------------------------------------------------------

// --name VALUE, --name=VALUE and bare --flag words, and the words that are no option.
struct VerbArguments {
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    std::vector<std::string> words;
    std::string error;

    bool Has(const std::string& flag) const {
        for (const std::string& f : flags)
            if (f == flag) return true;
        return false;
    }
    const std::string* Value(const std::string& name) const {
        auto found = values.find(name);
        return found == values.end() ? nullptr : &found->second;
    }
};

VerbArguments ReadArguments(std::span<const std::string> arguments, std::span<const std::string_view> valueOptions,
                            std::span<const std::string_view> flagOptions) {
    VerbArguments read;
    auto known = [](std::span<const std::string_view> list, std::string_view name) {
        for (std::string_view n : list)
            if (n == name) return true;
        return false;
    };
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
            read.words.push_back(argument);
            continue;
        }
        std::string name = argument.substr(2), value;
        std::size_t eq = name.find('=');
        bool hasValue = eq != std::string::npos;
        if (hasValue) value = name.substr(eq + 1), name = name.substr(0, eq);
        if (known(flagOptions, name) && !hasValue) {
            read.flags.push_back(name);
        } else if (known(valueOptions, name)) {
            if (!hasValue) {
                if (at + 1 >= arguments.size()) {
                    read.error = "option '--" + name + "' requires a value";
                    return read;
                }
                value = arguments[++at];
            }
            read.values[name] = value;
        } else {
            read.error = "unknown option '" + argument + "'";
            return read;
        }
    }
    return read;
}

// ---- Output ------------------------------------------------------------------------------------

std::string JsonString(std::string_view ansi) {
    std::string text = AnsiToUtf8(ansi), out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string IsoDate(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// An event's date with its open parts as question marks: "????-12-25", "2027-??-15".
std::string DatePattern(const EventRecord& e) {
    char year[8] = "????", month[4] = "??", day[4] = "??";
    if (e.year >= 1) std::snprintf(year, sizeof year, "%04d", e.year);
    if (e.month >= 1) std::snprintf(month, sizeof month, "%02d", e.month);
    if (e.day >= 1) std::snprintf(day, sizeof day, "%02d", e.day);
    return std::string(year) + "-" + month + "-" + day;
}

std::string EventJsonFields(const EventRecord& e) {
    return "\"notice\":" + JsonString(e.notice) + ",\"month\":" + std::to_string(e.month) +
           ",\"day\":" + std::to_string(e.day) + ",\"year\":" + std::to_string(e.year < 1 ? 0 : e.year) +
           ",\"earlyDays\":" + std::to_string(e.earlyDays) +
           ",\"category\":" + JsonString(EventCategoryLabel(e.category)) + ",\"priority\":" + std::to_string(e.priority);
}

std::string Line(std::string_view ansi) { return AnsiToUtf8(ansi) + "\n"; }

// ---- Reading the files ---------------------------------------------------------------------

std::vector<std::pair<std::int32_t, EventRecord>> EventsOf(Program& kiv, EventFileKind which) {
    std::vector<std::pair<std::int32_t, EventRecord>> events;
    EventScan scan(kiv, which);
    for (std::int32_t n; scan.Next(n);)
        if (kiv.store.CurrentEvent.inUse != 0) events.emplace_back(n, kiv.store.CurrentEvent);
    return events;
}

std::optional<Date> ParseIsoDate(const std::string& text) {
    int year = 0, month = 0, day = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3) return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    int length = month == 2 ? (IsGregorianLeapYear(year) ? 29 : 28) : PlainMonthLength(month);
    if (day > length) return std::nullopt;
    return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
}

struct VerbContext {
    Program& kiv;
    std::string& out;
    std::string& err;

    int Refuse(std::string_view verb, const std::string& why) {
        err += "kiv " + std::string(verb) + ": " + why + "\n";
        return kVerbRefused;
    }
    int Fail(std::string_view verb, const std::string& why) {
        err += "kiv " + std::string(verb) + ": " + why + "\n";
        return kVerbFailed;
    }
};

// ---- due -------------------------------------------------------------------------------------

int Due(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 1> values = {"date"};
    constexpr std::array<std::string_view, 1> flags = {"json"};
    VerbArguments args = ReadArguments(arguments, values, flags);
    if (!args.error.empty() || !args.words.empty())
        return c.Refuse("due", args.error.empty() ? "unexpected '" + args.words.front() + "'" : args.error);
    Date day = ReadToday(c.kiv);
    if (const std::string* given = args.Value("date")) {
        auto parsed = ParseIsoDate(*given);
        if (!parsed) return c.Refuse("due", "'" + *given + "' is no date of the form YYYY-MM-DD");
        day = *parsed;
    }
    if (!c.kiv.files().Exists(kEventFileName)) return c.Fail("due", "there is no event file kiv.d8a here");
    bool json = args.Has("json");
    // The scan keeps the events it lists, so none is read a second time.
    std::vector<std::pair<std::int32_t, EventRecord>> listed;
    DueScan scan = CollectDueEventsOn(c.kiv, day, &listed);
    std::map<std::int32_t, const EventRecord*> byNumber;
    for (const auto& [n, e] : listed) byNumber.emplace(n, &e);
    std::vector<std::string> items;
    for (std::int32_t n = NextListedEvent(c.kiv); n != -1; n = NextListedEvent(c.kiv)) {
        const EventRecord& e = *byNumber.at(n);
        bool due = CheckEventDueOn(c.kiv.store, e, day) == kDueToday;
        std::string date = IsoDate(c.kiv.store.NoticeWindow[0]);
        if (json)
            items.push_back("{\"kind\":\"event\",\"record\":" + std::to_string(n) + ",\"date\":\"" + date +
                            "\",\"state\":\"" + (due ? "due" : "pending") + "\"," + EventJsonFields(e) + "}");
        else c.out += date + (due ? "  due      " : "  pending  ") + Line(e.notice);
    }
    FreeEventList(c.kiv);
    if (!scan.complete) return c.Fail("due", "too many events to list");
    std::vector<TicklerRecord> ticklers;
    ReadAllTicklers(c.kiv, ticklers);
    int weekday = WeekdayOfDate(c.kiv, day.year, day.month, day.day);
    for (const TicklerRecord& t : ticklers) {
        if (t.weekday != weekday) continue;
        if (json)
            items.push_back("{\"kind\":\"tickler\",\"weekday\":" + std::to_string(t.weekday) +
                            ",\"text\":" + JsonString(t.text) + "}");
        else c.out += "tickler  " + Line(t.text);
    }
    if (json) {
        c.out += "[";
        for (std::size_t i = 0; i < items.size(); ++i) c.out += (i ? ",\n " : "") + items[i];
        c.out += "]\n";
    }
    return kVerbDone;
}

// ---- list ------------------------------------------------------------------------------------

int List(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 2> flags = {"old", "json"};
    VerbArguments args = ReadArguments(arguments, {}, flags);
    if (!args.error.empty() || !args.words.empty())
        return c.Refuse("list", args.error.empty() ? "unexpected '" + args.words.front() + "'" : args.error);
    EventFileKind which = args.Has("old") ? EventFileKind::Saved : EventFileKind::Events;
    if (!c.kiv.files().Exists(EventFileName(which)))
        return c.Fail("list", std::string("there is no file ") + EventFileName(which) + " here");
    bool json = args.Has("json");
    std::vector<std::string> items;
    for (const auto& [n, e] : EventsOf(c.kiv, which)) {
        if (json) {
            items.push_back("{\"record\":" + std::to_string(n) + "," + EventJsonFields(e) + "}");
            continue;
        }
        char head[64];
        std::snprintf(head, sizeof head, "%4d  %s  early %2d  ", n, DatePattern(e).c_str(), e.earlyDays);
        c.out += head + Line(e.notice);
    }
    if (json) {
        c.out += "[";
        for (std::size_t i = 0; i < items.size(); ++i) c.out += (i ? ",\n " : "") + items[i];
        c.out += "]\n";
    }
    return kVerbDone;
}

// ---- add -------------------------------------------------------------------------------------

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// The event as the event dialog would take it, or the dialog's own message.
std::optional<EventRecord> TypedEventOf(VerbContext& c, const VerbArguments& args, std::string& refusal) {
    const std::string* notice = args.Value("notice");
    int rejected = 0;
    TypedEvent typed;
    typed.notice = notice ? Utf8ToAnsi(*notice, &rejected) : "";
    if (rejected > 0) {
        refusal = "the notice holds characters Kiv cannot keep";
        return std::nullopt;
    }
    if (typed.notice.size() > kNoticeMaxLength) {
        refusal = "the notice holds at most " + std::to_string(kNoticeMaxLength) + " characters";
        return std::nullopt;
    }
    // The dialog's fields take digits only, and as many as they hold.
    struct Field {
        const char* option;
        std::string* into;
        std::size_t width;
        const char* message;
    } fields[] = {{"month", &typed.month, kDayMonthChars, "Illegal Month Was Entered"},
                  {"day", &typed.day, kDayMonthChars, "Illegal Day Was Entered"},
                  {"year", &typed.year, kYearChars, "Illegal Year Was Entered"},
                  {"early", &typed.earlyDays, kEarlyDaysChars, "Illegal Early Event (0-14) Entered"}};
    for (const Field& f : fields) {
        const std::string* value = args.Value(f.option);
        if (!value) continue;
        if (!AllDigits(*value) || value->size() > f.width) {
            refusal = f.message;
            return std::nullopt;
        }
        *f.into = *value;
    }
    EventRecord event;
    ClearEvent(event);
    if (const char* message = CheckTypedEvent(typed, event)) {
        refusal = message;
        return std::nullopt;
    }
    event.inUse = 1;
    (void)c;
    return event;
}

// The category by name, and the priority given or else the category's preset, as the
// category dialog presets it for a new event.
bool ChooseCategoryAndPriority(const VerbArguments& args, EventRecord& event, std::string& refusal) {
    if (const std::string* name = args.Value("category")) {
        event.category = EventCategoryNamed(*name);
        if (event.category == CategoryNone) {
            refusal = "no category is named '" + *name + "'";
            return false;
        }
    }
    if (const std::string* priority = args.Value("priority")) {
        if (!AllDigits(*priority) || priority->size() > 1 || (*priority)[0] > '5') {
            refusal = "the priority is a number from 0 (none) to 5 (highest)";
            return false;
        }
        event.priority = static_cast<std::int16_t>((*priority)[0] - '0');
    } else if (const CategoryChoice* row = CategoryChoiceOf(event.category)) {
        event.priority = row->presetPriority;
    }
    return true;
}

// Adds the event as Add Event does: after the last record when SaveEventOrder is on, else
// in the first free record; under the data folder's lock.
bool StoreNew(Program& kiv, const EventRecord& event) {
    auto lock = kiv.files().LockFolder();
    if (!lock) return false;
    kiv.store.CurrentEvent = event;
    return kiv.settings.Options.SaveEventOrder != 0 ? AppendEvent(kiv) : WriteEvent(kiv, 0);
}

int Add(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 7> values = {"notice", "month",    "day",     "year",
                                                        "early",  "category", "priority"};
    VerbArguments args = ReadArguments(arguments, values, {});
    if (!args.error.empty() || !args.words.empty())
        return c.Refuse("add", args.error.empty() ? "unexpected '" + args.words.front() + "'" : args.error);
    std::string refusal;
    std::optional<EventRecord> event = TypedEventOf(c, args, refusal);
    if (!event || !ChooseCategoryAndPriority(args, *event, refusal)) return c.Refuse("add", refusal);
    if (!c.kiv.files().Exists(kEventFileName)) return c.Fail("add", "there is no event file kiv.d8a here");
    if (!StoreNew(c.kiv, *event)) return c.Fail("add", "Your Event Was NOT Saved");
    c.out += "Added record " + std::to_string(c.kiv.store.CurrentEvent.recordNumber) + ": " + DatePattern(*event) +
             "  " + Line(event->notice);
    return kVerbDone;
}

// ---- export and import -------------------------------------------------------------------------

// ---- The calendar module ------------------------------------------------------------------

const KivIcalFunctions* Calendars(VerbContext& c, std::string_view verb) {
    std::string why;
    auto entry = reinterpret_cast<KivIcalEntry>(LoadModuleEntry(kIcalModuleFile, kIcalModuleEntry, &why));
    const KivIcalFunctions* functions = entry ? entry() : nullptr;
    if (!functions || functions->version != kKivIcalVersion) {
        c.Fail(verb,
               "iCalendar is not available: " + (entry ? kIcalModuleFile + std::string(" is of another Kiv") : why));
        return nullptr;
    }
    return functions;
}

std::string RecordBytes(const std::vector<EventRecord>& events) {
    std::string bytes;
    for (const EventRecord& e : events) {
        EventBytes b = EncodeEvent(e);
        bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return bytes;
}

std::string Taken(const KivIcalFunctions& ical, KivIcalBytes& bytes) {
    std::string text(bytes.data ? bytes.data : "", bytes.size);
    ical.release(&bytes);
    return text;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

IcalExport ExportThrough(const KivIcalFunctions& ical, const std::vector<EventRecord>& events, const std::string& stamp) {
    std::string bytes = RecordBytes(events);
    KivIcalBytes calendar{}, report{};
    IcalExport result;
    result.exported = ical.exportEvents(reinterpret_cast<const unsigned char*>(bytes.data()), events.size(),
                                        stamp.c_str(), &calendar, &report);
    result.text = Taken(ical, calendar);
    result.report = LinesOf(Taken(ical, report));
    return result;
}

IcalImport ImportThrough(const KivIcalFunctions& ical, const std::string& text, const std::vector<EventRecord>& existing) {
    std::string bytes = RecordBytes(existing);
    KivIcalBytes records{}, report{};
    KivIcalCounts counts{};
    ical.importEvents(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), existing.size(),
                      &records, &report, &counts);
    IcalImport result;
    std::string got = Taken(ical, records);
    for (std::size_t at = 0; at + kEventRecordSize <= got.size(); at += kEventRecordSize) {
        EventRecord e;
        DecodeEvent(reinterpret_cast<const std::uint8_t*>(got.data() + at), e);
        result.events.push_back(e);
    }
    result.report = LinesOf(Taken(ical, report));
    result.imported = counts.imported, result.changed = counts.changed, result.skipped = counts.skipped;
    result.readable = counts.readable != 0;
    return result;
}

std::string UtcStamp(Program& kiv) {
    std::time_t now = std::time(nullptr);
    (void)kiv;
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[24];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A calendar file is written whole beside the old one and renamed over it.
bool WriteWholeFile(Files& files, const std::string& path, const std::string& text) {
    std::string temporary = path + ".kiv-tmp";
    FileHandle file = files.Create(temporary);
    if (file == kFileError) return false;
    bool written = files.Write(file, text.data(), text.size()) == static_cast<std::int64_t>(text.size());
    written = files.Flush(file) && written;
    written = files.Close(file) && written;
    if (written && files.Replace(temporary, path)) return true;
    files.Remove(temporary);
    return false;
}

std::optional<std::string> ReadWholeFile(Files& files, const std::string& path) {
    if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    FileHandle file = files.Open(path, OpenMode::Read);
    if (file == kFileError) return std::nullopt;
    std::string text;
    char block[65536];
    std::int64_t got;
    while ((got = files.Read(file, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(got));
    files.Close(file);
    if (got < 0) return std::nullopt;
    return text;
}

int Export(VerbContext& c, std::span<const std::string> arguments, Files& callerFiles) {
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
    IcalExport result = ExportThrough(*ical, events, UtcStamp(c.kiv));
    for (const std::string& line : result.report) c.err += "kiv export: " + line + "\n";
    const std::string& target = args.words.front();
    if (target == "-") {
        c.out += result.text;
    } else if (!WriteWholeFile(callerFiles, target, result.text)) {
        return c.Fail("export", "cannot write " + target);
    }
    c.err += "Exported " + std::to_string(result.exported) + " of " + std::to_string(events.size()) + " events\n";
    return kVerbDone;
}

int Import(VerbContext& c, std::span<const std::string> arguments, Files& callerFiles) {
    constexpr std::array<std::string_view, 1> flags = {"dry-run"};
    VerbArguments args = ReadArguments(arguments, {}, flags);
    if (!args.error.empty()) return c.Refuse("import", args.error);
    if (args.words.size() != 1) return c.Refuse("import", "name one calendar file to read, or - for standard input");
    if (!c.kiv.files().Exists(kEventFileName)) return c.Fail("import", "there is no event file kiv.d8a here");
    std::optional<std::string> text = ReadWholeFile(callerFiles, args.words.front());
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

}  // namespace

std::span<const std::string_view> VerbNames() { return kVerbs; }

int RunVerb(Program& kiv, std::string_view verb, std::span<const std::string> arguments,
            const std::string& callerFolder, std::string& out, std::string& err) {
    LoadOptions(kiv);
    ReadLocaleFormats(kiv);
    VerbContext c{kiv, out, err};
    std::unique_ptr<Files> callerFiles = MakePosixFiles(callerFolder);
    if (verb == "due") return Due(c, arguments);
    if (verb == "list") return List(c, arguments);
    if (verb == "add") return Add(c, arguments);
    if (verb == "export") return Export(c, arguments, *callerFiles);
    if (verb == "import") return Import(c, arguments, *callerFiles);
    return c.Refuse(verb, "no such verb");
}

std::string VerbUsageText(std::string_view program) {
    (void)program;
    return "Verbs, on the record files of the working directory or the --data-dir folder:\n"
           "  due [--date YYYY-MM-DD] [--json]  the events due or pending on that day (today),\n"
           "                                     in the order of today's check, then its ticklers\n"
           "  list [--old] [--json]             every event of the event (or old-event) file\n"
           "  add --notice TEXT [--month M] [--day D] [--year Y] [--early N]\n"
           "      [--category NAME] [--priority 0-5]\n"
           "                                    add an event; a part left out repeats\n"
           "  export [--old] FILE.ics|-         the events as iCalendar\n"
           "  import FILE.ics|- [--dry-run]     events from a calendar; a report on stderr\n";
}

}  // namespace kiv
