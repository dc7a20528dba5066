// Kiv's command-line verbs: the record files of the data folder read and written by the same
// store code, rules and texts as the dialogs, for scripts, status bars and other calendars.
//
//   kiv due [--date DATE] [--days N] [--json]   what today's check would show on that day
//   kiv list [--old] [--month M] [--search TEXT] [--json]
//                                               the events of the event (or old-event) file
//   kiv find TEXT [--old] [--json]              the events whose notice holds the text
//   kiv add --notice TEXT [--month M] [--day D] [--year Y] [--early N]
//           [--category NAME] [--priority 0-5]
//   kiv delete RECORD [--save] [--yes] [--expect-notice TEXT]
//   kiv convert                                 event files of an older format converted
//   kiv export [--old] FILE.ics|-               the events as iCalendar
//   kiv import FILE.ics|- [--dry-run]           events from any calendar, with a report
//   kiv sync [--dry-run]                        the event file and a CalDAV calendar made the same
//   kiv sync --setup URL --user NAME [--password-command CMD] [--ca-file FILE]
//   kiv notify [--wait SECONDS]                 today's desktop notification, once a day
//
// Each verb lives in a file of its own in this folder and is one row of the table in
// verb_table.cpp.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct Program;

// The verbs, as the command line knows them, in the order --help lists them.
std::span<const std::string_view> VerbNames();

// Exit codes of a verb: done; a file could not be read or written; the arguments or a
// value were refused (nothing written).
inline constexpr int kVerbDone = 0;
inline constexpr int kVerbFailed = 1;
inline constexpr int kVerbRefused = 2;

// Runs the verb on the program's files (the data folder, dataFolder by its absolute name),
// writing its output to out and its messages to err. Calendar files named on the command
// line are taken relative to callerFolder, the folder the command was given in. The options
// and regional formats are read first.
int RunVerb(Program& kiv, std::string_view verb, std::span<const std::string> arguments,
            const std::string& callerFolder, const std::string& dataFolder, std::string& out, std::string& err);

// The exit status of a verb, as `kiv VERB --help` states it.
inline constexpr const char* kVerbExitStatusText =
    "Exit status is 0 when the verb did its work, 1 when a record file or a file it\n"
    "names could not be read or written (nothing was changed), 2 when its arguments\n"
    "or a value given to it were wrong (nothing was written).\n";

// The usage lines of the verbs, for --help.
std::string VerbUsageText(std::string_view program);

}  // namespace kiv
