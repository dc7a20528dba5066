// Kiv's command line: options in the usual GNU form, and the old free-form words (the reset
// letter N) that go on to the start-up.
//
//   kiv [OPTION]... [WORD]...         start Kiv (WORDs are the start-up's command line)
//   kiv [OPTION]... VERB [ARG]...     run a command-line verb (none is known yet)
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
    WorkingDirectory,  // no --data-dir: the folder Kiv was started in
    Default,           // --data-dir alone: $XDG_DATA_HOME/kiv
    Named,             // --data-dir=DIR
};

struct CommandLine {
    CommandAction action = CommandAction::Start;
    DataFolderChoice dataFolder = DataFolderChoice::WorkingDirectory;
    std::string dataDir;                     // DIR of --data-dir=DIR, as given
    bool autostartOn = false;                // --autostart on (else off), for CommandAction::Autostart
    bool dailyOn = false;                    // --daily on (else off), for CommandAction::Daily
    std::string verb;                        // CommandAction::Verb: the verb's name
    std::vector<std::string> verbArguments;  // every argument after the verb, unparsed
    std::string startupWords;                // the words for the start-up, joined by single spaces
    std::string error;                       // CommandAction::Error: what was wrong, one line
};

// The verbs Kiv knows; the first word that names one ends the options and is the verb.
std::span<const std::string_view> KnownVerbs();

// Parses the arguments after the program's name. A word that names none of verbs is a
// start-up word; "-n" and "-N" are start-up words too (the reset letter, as it always was
// written), "--" ends the options. The first of --help and --version wins over everything
// after it; an unknown option or a missing or wrong value is an Error.
CommandLine ParseCommandLine(std::span<const std::string> arguments,
                             std::span<const std::string_view> verbs = KnownVerbs());

// The texts printed for --help and --version, and the line after an error that points to
// --help; program is the name the user typed (argv[0]'s last part).
std::string UsageText(std::string_view program);
std::string VersionText();
std::string TryHelpText(std::string_view program);

}  // namespace kiv
