// Kiv's command line: options in the usual GNU form, the reset word N that goes on to the
// start-up, and the verbs.
//
//   kiv [OPTION]... [N]               start Kiv (N: show the window for this run)
//   kiv [OPTION]... VERB [ARG]...     run a command-line verb
//
// Parsing is a pure function of the arguments: it reads no environment and touches no file.
// What the options ask for is done by the entry point.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

enum class CommandAction {
    Start,      // start Kiv (desktop or script backend)
    Help,       // print the usage and exit 0
    Version,    // print the version and exit 0
    Autostart,  // write or remove the user's autostart entry and exit
    Daily,      // write or remove the daily check's systemd user units and exit
    Verb,       // run the verb named in CommandLine::verb
    Error,      // print CommandLine::error and exit 2, never starting Kiv
};

enum class DataFolderChoice {
    Unnamed,  // no --data-dir: KIV_DATA_DIR's folder, else $XDG_DATA_HOME/kiv
    Default,  // --data-dir alone: $XDG_DATA_HOME/kiv
    Named,    // --data-dir=DIR (--data-dir=. is the current directory)
};

struct CommandLine {
    CommandAction action = CommandAction::Start;
    DataFolderChoice dataFolder = DataFolderChoice::Unnamed;
    std::string dataDir;                     // DIR of --data-dir=DIR, as given
    bool autostartOn = false;                // --autostart on (else off), for CommandAction::Autostart
    bool dailyOn = false;                    // --daily on (else off), for CommandAction::Daily
    std::string verb;                        // CommandAction::Verb: the verb's name
    std::vector<std::string> verbArguments;  // every argument after the verb, unparsed
    std::string startupWords;                // the reset word for the start-up, as given, or ""
    std::string error;                       // CommandAction::Error: what was wrong, one line
};

// The verbs Kiv knows; the first word that names one ends the options and is the verb.
std::span<const std::string_view> KnownVerbs();

// Parses the arguments after the program's name. The reset word (N, -N or /N, in either
// case) is the one start-up word; "--" ends the options. A word that is neither a verb nor
// the reset word is an Error that names the nearest verb when one is close, so that a
// mistyped verb never starts Kiv. The first of --help and --version wins over everything
// after it; an unknown option or a missing or wrong value is an Error.
CommandLine ParseCommandLine(std::span<const std::string> arguments,
                             std::span<const std::string_view> verbs = KnownVerbs());

// Whether word is the reset word: N, -N or /N, in either case.
bool IsResetWord(std::string_view word);

// The verb of verbs nearest to word when it is close enough to be a slip of the fingers
// (two letters wrong, missing, extra or swapped at most); "" when none is.
std::string_view NearestVerb(std::string_view word, std::span<const std::string_view> verbs);

// The exit status as --help states it, and the man page word for word.
inline constexpr const char* kExitStatusText =
    "Exit status is 0 when Kiv ran, printed its help or version, or changed its\n"
    "autostart entry or its daily check; 1 when its data folder, its autostart entry,\n"
    "its daily units or a file a verb reads or writes could not be had (nothing was\n"
    "changed), or when notify found no notification service; 2 when the command line\n"
    "or a value given to a verb was wrong (Kiv did not start, nothing was written).\n";

// The texts printed for --help and --version, and the line after an error that points to
// --help; program is the name the user typed (argv[0]'s last part).
std::string UsageText(std::string_view program);
std::string VersionText();
std::string TryHelpText(std::string_view program);

}  // namespace kiv
