#include "app/verbs/verb_table.h"

#include <array>
#include <memory>

#include "app/program.h"
#include "platform/files.h"
#include "settings/locale_formats.h"
#include "settings/options.h"

namespace kiv {

namespace {

constexpr VerbRow kVerbRows[] = {
    {"due",
     "  due [--date YYYY-MM-DD] [--json]  the events due or pending on that day (today),\n"
     "                                     in the order of today's check, then its ticklers\n",
     RunDueVerb},
    {"list", "  list [--old] [--json]             every event of the event (or old-event) file\n", RunListVerb},
    {"add",
     "  add --notice TEXT [--month M] [--day D] [--year Y] [--early N]\n"
     "      [--category NAME] [--priority 0-5]\n"
     "                                    add an event; a part left out repeats\n",
     RunAddVerb},
    {"export", "  export [--old] FILE.ics|-         the events as iCalendar\n", RunExportVerb},
    {"import", "  import FILE.ics|- [--dry-run]     events from a calendar; a report on stderr\n", RunImportVerb},
    {"notify",
     "  notify [--wait SECONDS]           today's desktop notification, once a day; waits\n"
     "                                    (300 s) for its \"Show\", which opens the check\n",
     RunNotifyVerb},
};

constexpr auto kVerbNames = [] {
    std::array<std::string_view, std::size(kVerbRows)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kVerbRows[i].name;
    return names;
}();

}  // namespace

std::span<const VerbRow> VerbTable() { return kVerbRows; }

std::span<const std::string_view> VerbNames() { return kVerbNames; }

int RunVerb(Program& kiv, std::string_view verb, std::span<const std::string> arguments,
            const std::string& callerFolder, std::string& out, std::string& err) {
    LoadOptions(kiv);
    ReadLocaleFormats(kiv);
    std::unique_ptr<Files> callerFiles = MakePosixFiles(callerFolder);
    VerbContext c{kiv, *callerFiles, out, err};
    for (const VerbRow& row : kVerbRows)
        if (row.name == verb) return row.run(c, arguments);
    return c.Refuse(verb, "no such verb");
}

std::string VerbUsageText(std::string_view program) {
    (void)program;
    std::string text = "Verbs, on the record files of the working directory or the --data-dir folder:\n";
    for (const VerbRow& row : kVerbRows) text += row.usage;
    return text;
}

}  // namespace kiv
