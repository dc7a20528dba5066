#include "app/command_line.h"

#include "app/verbs/verbs.h"

#ifndef KIV_VERSION
#define KIV_VERSION "0"
#endif

namespace kiv {

namespace {

constexpr std::string_view kDataDirOption = "--data-dir";
constexpr std::string_view kAutostartOption = "--autostart";
constexpr std::string_view kDailyOption = "--daily";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsVerb(std::string_view word, std::span<const std::string_view> verbs) {
    for (std::string_view verb : verbs)
        if (word == verb) return true;
    return false;
}

// The reset letter as the help file has always shown it, "-N", is a start-up word.
bool IsResetOption(std::string_view argument) { return argument == "-n" || argument == "-N"; }

bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

void AddStartupWord(CommandLine& line, const std::string& word) {
    if (!line.startupWords.empty()) line.startupWords += ' ';
    line.startupWords += word;
}

void Fail(CommandLine& line, std::string error) {
    line.action = CommandAction::Error;
    line.error = std::move(error);
}

// --data-dir or --data-dir=DIR; DIR may not be empty.
void TakeDataDir(CommandLine& line, std::string_view argument) {
    if (argument == kDataDirOption) {
        line.dataFolder = DataFolderChoice::Default;
        line.dataDir.clear();
        return;
    }
    std::string_view dir = argument.substr(kDataDirOption.size() + 1);
    if (dir.empty()) return Fail(line, "option '--data-dir=' needs a folder after the '='");
    line.dataFolder = DataFolderChoice::Named;
    line.dataDir = std::string(dir);
}

// OPTION on|off (--autostart, --daily), as one argument with '=' or as two: sets action and
// *on. Returns the arguments used.
std::size_t TakeOnOff(CommandLine& line, std::span<const std::string> arguments, std::size_t at,
                      std::string_view option, CommandAction action, bool* on) {
    std::string_view argument = arguments[at];
    std::size_t used = 1;
    std::string_view value;
    if (argument == option) {
        if (at + 1 >= arguments.size()) {
            Fail(line, "option '" + std::string(option) + "' requires an argument: on or off");
            return used;
        }
        value = arguments[at + 1];
        used = 2;
    } else {
        value = argument.substr(option.size() + 1);
    }
    if (value != "on" && value != "off") {
        Fail(line, "invalid argument '" + std::string(value) + "' for '" + std::string(option) + "': on or off");
        return used;
    }
    line.action = action;
    *on = value == "on";
    return used;
}

// Handles the option at arguments[at]; returns how many arguments it used.
std::size_t TakeOption(CommandLine& line, std::span<const std::string> arguments, std::size_t at) {
    std::string_view argument = arguments[at];
    if (argument == "--help" || argument == "-h") {
        line.action = CommandAction::Help;
    } else if (argument == "--version" || argument == "-V") {
        line.action = CommandAction::Version;
    } else if (argument == kDataDirOption || StartsWith(argument, std::string(kDataDirOption) + "=")) {
        TakeDataDir(line, argument);
    } else if (argument == kAutostartOption || StartsWith(argument, std::string(kAutostartOption) + "=")) {
        return TakeOnOff(line, arguments, at, kAutostartOption, CommandAction::Autostart, &line.autostartOn);
    } else if (argument == kDailyOption || StartsWith(argument, std::string(kDailyOption) + "=")) {
        return TakeOnOff(line, arguments, at, kDailyOption, CommandAction::Daily, &line.dailyOn);
    } else if (StartsWith(argument, "--")) {
        Fail(line, "unrecognized option '" + std::string(argument) + "'");
    } else {
        Fail(line, "invalid option -- '" + std::string(argument.substr(1)) + "'");
    }
    return 1;
}

bool Finished(const CommandLine& line) {
    return line.action == CommandAction::Help || line.action == CommandAction::Version ||
           line.action == CommandAction::Error;
}

}  // namespace

std::span<const std::string_view> KnownVerbs() { return VerbNames(); }

CommandLine ParseCommandLine(std::span<const std::string> arguments, std::span<const std::string_view> verbs) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size() && !Finished(line);) {
        const std::string& argument = arguments[at];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            ++at;
        } else if (!optionsEnded && LooksLikeOption(argument) && !IsResetOption(argument)) {
            at += TakeOption(line, arguments, at);
        } else if (line.startupWords.empty() && line.action == CommandAction::Start && IsVerb(argument, verbs)) {
            // Everything after the verb is the verb's own.
            line.action = CommandAction::Verb;
            line.verb = argument;
            line.verbArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at) + 1, arguments.end());
            break;
        } else {
            AddStartupWord(line, argument);
            ++at;
        }
    }
    return line;
}

std::string UsageText(std::string_view program) {
    std::string name(program);
    return "Usage: " + name +
           " [OPTION]... [N]\n"
           "  or:  " +
           name +
           " [--data-dir[=DIR]] VERB [ARGUMENT]...\n"
           "Check today's dates, events and ticklers; then quit, stay as an icon or stay\n"
           "open as a small window with the month and the clock, as the options say.\n"
           "\n"
           "      --data-dir[=DIR]    keep the record files in DIR (created when missing);\n"
           "                            --data-dir alone means the data folder\n"
           "                            $XDG_DATA_HOME/kiv (~/.local/share/kiv); without\n"
           "                            this option Kiv works in the current directory\n"
           "      --autostart on|off  start Kiv with the desktop from now on, or no longer\n"
           "                            (writes or removes the autostart entry), and exit\n"
           "      --daily on|off      check the day once a day, also without a login, with a\n"
           "                            desktop notification (writes or removes a systemd\n"
           "                            user timer running '" +
           name +
           " notify'), and exit\n"
           "  -h, --help              display this help and exit\n"
           "  -V, --version           output version information and exit\n"
           "\n"
           "  N                       show the window for this run even when the options\n"
           "                            say to check the date and quit\n"
           "\n" +
           VerbUsageText(program) +
           "\n"
           "The options live in $XDG_CONFIG_HOME/kiv/kiv.ini (~/.config/kiv/kiv.ini);\n"
           "KIV_INI names another file. KIV_UI=script runs Kiv without a display.\n"
           "\n"
           "Exit status is 0 when Kiv ran, 1 when its data folder, its autostart entry, its\n"
           "daily units or a file a verb reads or writes could not be had, 2 when the\n"
           "command line or a value given to a verb was wrong.\n"
           "Full documentation: man kiv, and the Help! menu of Kiv's window.\n";
}

std::string VersionText() {
    return "kiv (Kiv) " KIV_VERSION
           "\n"
           "Kiv is a personal date reminder for the Linux desktop.\n";
}

std::string TryHelpText(std::string_view program) {
    return "Try '" + std::string(program) + " --help' for more information.\n";
}

}  // namespace kiv
