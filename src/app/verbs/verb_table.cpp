/*
 * Maps a verb typed on the command line to the procedure that carries it out, through one constant
 * table that also supplies the help texts. RunVerb loads the options and regional formats, builds
 * the context, finds the verb's row and either prints its help or hands the arguments to its
 * procedure, whose result it returns. The list of names and both help texts are built from the
 * same rows, so a row added or moved shows up in them without further edits.
 */
#include "app/verbs/verb_table.h"

#include <array>
#include <memory>

#include "app/program.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "settings/locale_formats.h"
#include "settings/options.h"

namespace kiv {

namespace {

// Row order is the order of VerbNames and of the general help. Each usage text must end in a line
// end, because VerbUsageText joins them with nothing between. Rows without details (export,
// import) leave that field empty, which VerbHelpText checks. The limits quoted in the texts are
// only prose here: changing one changes no check.
constexpr VerbRow kVerbRows[] = {
    {"due",
     "  due [--date DATE] [--days N] [--json]\n"
     "                                    the events due or pending on DATE (today), in\n"
     "                                    the order of today's check, then its ticklers;\n"
     "                                    with --days, the events due on each of N days\n",
     RunDueVerb,
     "  --date DATE  YYYY-MM-DD, today, tomorrow, yesterday, +N or -N days, or a\n"
     "               weekday's name (friday, fri) for the next such day, today included\n"
     "  --days N     the N days from DATE (1 to 366), each day's due events under it\n"
     "  --json       one JSON object for each event and tickler (for each day with --days)\n"},
    {"list",
     "  list [--old] [--month M] [--search TEXT] [--json]\n"
     "                                    the events of the event (or old-event) file\n",
     RunListVerb,
     "  --old          the old-event file's events\n"
     "  --month M      only the events of month M (1-12), as the month search shows them\n"
     "  --search TEXT  only the events whose notice holds TEXT, in any case\n"
     "  --json         one JSON object for each event\n"},
    {"find", "  find TEXT [--old] [--json]        the events whose notice holds TEXT, in any case\n", RunFindVerb,
     "  --old   the old-event file's events\n"
     "  --json  one JSON object for each event\n"},
    {"add",
     "  add --notice TEXT [--month M] [--day D] [--year Y] [--early N]\n"
     "      [--category NAME] [--priority 0-5]\n"
     "                                    add an event; a part left out repeats\n",
     RunAddVerb,
     "  --notice TEXT    the event's text (42 characters at most)\n"
     "  --month M, --day D, --year Y\n"
     "                   its date; a part left out repeats every month, day or year\n"
     "  --early N        days of early notice (0-14)\n"
     "  --category NAME  bill, birthday, computer, income, legal, medical, meeting,\n"
     "                   general, sports or vehicle, or the second word of its name\n"
     "                   (expenses, anniversary, wages, court, dental, appointment, misc,\n"
     "                   hobbies, travel); general when left out\n"
     "  --priority P     0 (none) to 5 (highest); the category's preset when left out\n"
     "In a folder without record files the first add makes them, as Kiv's first start does.\n"},
    {"delete",
     "  delete RECORD [--save] [--yes] [--expect-notice TEXT]\n"
     "                                    delete the event of record RECORD (kiv list)\n",
     RunDeleteVerb,
     "  --save                copy the event to the old events first (Delete && Save)\n"
     "  --yes                 delete without asking (needed without a terminal)\n"
     "  --expect-notice TEXT  delete only when the record still holds this notice\n"},
    {"convert", "  convert                           convert event files of an older format\n", RunConvertVerb,
     "The event and old-event files of an older format are converted as Kiv's start\n"
     "converts them, under the data folder's lock; files of the current format stay.\n"},
    {"export", "  export [--old] FILE.ics|-         the events as iCalendar\n", RunExportVerb},
    {"import", "  import FILE.ics|- [--dry-run]     events from a calendar; a report on stderr\n", RunImportVerb},
    {"sync",
     "  sync [--dry-run]                  the events and the CalDAV calendar made the same, both ways\n"
     "      --setup URL --user NAME [--password-command CMD] [--ca-file FILE]\n"
     "                                    check the calendar and keep its settings in kiv.ini\n",
     RunSyncVerb,
     "  --dry-run               say what a sync would do, and write nothing on either side\n"
     "  --setup URL             the calendar's URL, or the server's or the user's (Kiv finds the\n"
     "                          calendar); kept in the [Sync] section of kiv.ini\n"
     "  --user NAME             the user name on the server\n"
     "  --password-command CMD  a command whose first line is the password (run without a\n"
     "                          shell at each sync); without it the password is asked once\n"
     "                          and kept in the desktop's Secret Service\n"
     "  --ca-file FILE          the certificates to check the server's against, in place of\n"
     "                          the system's\n"},
    {"notify",
     "  notify [--wait SECONDS]           today's desktop notification, once a day; waits\n"
     "                                    (300 s) for its \"Show\", which opens the check\n",
     RunNotifyVerb,
     "  --wait SECONDS  how long to wait for Show (0: not at all); Show opens today's check\n"
     "                  in the window program running on the data folder, or starts it\n"
     "Each day is announced once per data folder, whoever announces it; nothing is sent\n"
     "on a day with nothing due, pending or tickled. KIV_NOTIFY_BUS names another bus.\n"},
};

// Built at compile time from the table and sized by it, so ten rows give ten names and the two
// cannot drift apart. It has static storage, which keeps the span that VerbNames returns valid for
// the whole run.
constexpr auto kVerbNames = [] {
    std::array<std::string_view, std::size(kVerbRows)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kVerbRows[i].name;
    return names;
}();

}  // namespace

std::span<const VerbRow> VerbTable() { return kVerbRows; }

std::span<const std::string_view> VerbNames() { return kVerbNames; }

int RunVerb(Program& kiv, std::string_view verb, std::span<const std::string> arguments,
            const std::string& callerFolder, const std::string& dataFolder, std::string& out, std::string& err) {
    // Both loads come before the lookup, so they also happen for a help request or an unknown
    // verb.
    LoadOptions(kiv);
    ReadLocaleFormats(kiv);
    // Owned here while the context holds only a reference to it, so it must outlive the call of
    // row.run below.
    std::unique_ptr<Files> callerFiles = MakePosixFiles(callerFolder);
    VerbContext c{kiv, *callerFiles, out, err, ShownFolder(dataFolder), AskOnTerminal, callerFolder};
    for (const VerbRow& row : kVerbRows) {
        // The match is exact, case included: "List" does not find "list". Should two rows share a
        // name, the first one runs.
        if (row.name != verb) continue;
        for (const std::string& argument : arguments) {
            // Help is looked for among all the arguments before the verb reads any, and only as a
            // whole word. So "add --notice --help" prints the help and adds nothing, while
            // "--notice=--help" goes on to the verb.
            if (argument != "--help" && argument != "-h") continue;
            out += VerbHelpText(row);
            return kVerbDone;
        }
        return row.run(c, arguments);
    }
    // Reached only when no row matched, so an unknown verb followed by --help is refused too.
    return c.Refuse(verb, "no such verb");
}

// Joins the general form, the row's usage, its details after a blank line if it has any, and the
// exit status after another blank line. The blank lines come out right only because usage and
// details end in a line end themselves.
std::string VerbHelpText(const VerbRow& row) {
    std::string text = "Usage: kiv [--data-dir=DIR] " + std::string(row.name) + " [ARGUMENT]...\n" +
                       std::string(row.usage);
    if (!row.details.empty()) text += "\n" + std::string(row.details);
    return text + "\n" + kVerbExitStatusText;
}

std::string VerbUsageText(std::string_view program) {
    (void)program;
    // Only the usage lines go in; the details are left to each verb's own help, which this heading
    // points to.
    std::string text = "Verbs, on the record files of the data folder ('kiv VERB --help' tells more):\n";
    for (const VerbRow& row : kVerbRows) text += row.usage;
    return text;
}

}  // namespace kiv
