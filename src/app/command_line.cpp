/*
 * Turns the arguments after the program's name into one CommandLine and supplies the help, version
 * and error-hint texts. ParseCommandLine walks the arguments from left to right and hands each to
 * an option helper, the verb branch, the reset-word branch or RefuseWord. The helpers write
 * straight into the shared CommandLine, and the option helpers return how many arguments they used
 * so that the loop can move on. A failure is no exception: Fail sets the action to Error, and
 * Finished then ends the loop.
 */
#include "app/command_line.h"

#include <algorithm>

#include "app/verbs/verbs.h"

#ifndef KIV_VERSION
// Used only when the build defines no version. A replacement has to be a quoted string literal
// too, because VersionText joins it to its neighbours.
#define KIV_VERSION "0"
#endif

namespace kiv {

namespace {

// The names carry no '='. TakeOption adds it for the comparison, and the Take helpers skip size()
// + 1 characters to reach the value: "--data-dir" has 10, so DIR starts at index 10 + 1 = 11.
constexpr std::string_view kDataDirOption = "--data-dir";
constexpr std::string_view kAutostartOption = "--autostart";
constexpr std::string_view kDailyOption = "--daily";

// substr cuts at the end of text, so a text shorter than prefix just compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsVerb(std::string_view word, std::span<const std::string_view> verbs) {
    for (std::string_view verb : verbs)
        if (word == verb) return true;
    return false;
}

// A lone "-" is no option and ends up refused as an unknown verb. "-N" does pass this test, so
// callers that care ask IsResetWord as well.
bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

// Leaves the fields set by earlier options as they are; only action and error change.
void Fail(CommandLine& line, std::string error) {
    line.action = CommandAction::Error;
    line.error = std::move(error);
}

// --data-dir or --data-dir=DIR; DIR may not be empty. A folder written after a blank is
// refused with the form to write instead: "--data-dir" alone is a complete option, so the
// word after it would otherwise be taken for a verb.
std::size_t TakeDataDir(CommandLine& line, std::span<const std::string> arguments, std::size_t at,
                        std::span<const std::string_view> verbs) {
    std::string_view argument = arguments[at];
    if (argument == kDataDirOption) {
        // The last --data-dir wins: after "--data-dir=a --data-dir" the folder name a must not
        // linger.
        line.dataFolder = DataFolderChoice::Default;
        line.dataDir.clear();
        if (at + 1 < arguments.size()) {
            const std::string& next = arguments[at + 1];
            // "--data-dir due" and "--data-dir N" pass, while "--data-dir records" is refused with
            // the '=' form spelled out.
            if (!LooksLikeOption(next) && !IsResetWord(next) && !IsVerb(next, verbs))
                Fail(line, "option '--data-dir' takes its folder after an '=': write --data-dir=" + next);
        }
        // Only the option itself counts as used. The next word was merely looked at, and the main
        // loop still has to parse it.
        return 1;
    }
    // Cannot run past the end: TakeOption sends only the bare name or the name with '=' here, and
    // the bare name has already returned.
    std::string_view dir = argument.substr(kDataDirOption.size() + 1);
    if (dir.empty()) {
        Fail(line, "option '--data-dir=' needs a folder after the '='");
        return 1;
    }
    line.dataFolder = DataFolderChoice::Named;
    line.dataDir = std::string(dir);
    return 1;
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
        // Taken whatever it looks like, so "--daily --help" complains about the value '--help'
        // instead of printing the help.
        value = arguments[at + 1];
        used = 2;
    } else {
        value = argument.substr(option.size() + 1);
    }
    // The match is exact, so "On" and an empty value, as in "--daily=", are refused. action and
    // *on stay untouched until the value has passed.
    if (value != "on" && value != "off") {
        Fail(line, "invalid argument '" + std::string(value) + "' for '" + std::string(option) + "': on or off");
        return used;
    }
    line.action = action;
    *on = value == "on";
    return used;
}

// Handles the option at arguments[at]; returns how many arguments it used.
std::size_t TakeOption(CommandLine& line, std::span<const std::string> arguments, std::size_t at,
                       std::span<const std::string_view> verbs) {
    // Long names must match whole or be followed by '=', so "--data-dirs" falls through to the
    // unrecognized options. Short options cannot be bundled: "-hV" is reported as invalid option
    // 'hV'.
    std::string_view argument = arguments[at];
    if (argument == "--help" || argument == "-h") {
        line.action = CommandAction::Help;
    } else if (argument == "--version" || argument == "-V") {
        line.action = CommandAction::Version;
    } else if (argument == kDataDirOption || StartsWith(argument, std::string(kDataDirOption) + "=")) {
        return TakeDataDir(line, arguments, at, verbs);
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

// A word that is neither a verb nor the reset word.
void RefuseWord(CommandLine& line, const std::string& word, std::span<const std::string_view> verbs) {
    // A known verb gets here only when ParseCommandLine no longer accepts one, as in "N due".
    if (IsVerb(word, verbs)) return Fail(line, "the verb '" + word + "' comes before the reset word, not after it");
    std::string error = "unknown verb '" + word + "'";
    std::string_view nearest = NearestVerb(word, verbs);
    if (!nearest.empty()) error += "; did you mean '" + std::string(nearest) + "'?";
    Fail(line, error);
}

// The edit distance of a and b with swaps of neighbours counted as one edit.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b. Row 0 and
    // column 0 stand for an empty string, which costs one edit per letter.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The swap step. For "ude" against "due", d[2][2] becomes d[0][0] + 1 = 1 instead of
            // 2. It needs two letters on both sides, hence the tests on i and j before the
            // indexing.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// Autostart and Daily are left out on purpose of the loop: the arguments after them are still
// checked, so "--daily on --help" prints the help and "--daily on --bogus" is an error that
// changes nothing.
bool Finished(const CommandLine& line) {
    return line.action == CommandAction::Help || line.action == CommandAction::Version ||
           line.action == CommandAction::Error;
}

}  // namespace

// The span views a constant array with static lifetime, so it may serve as a default argument and
// be kept.
std::span<const std::string_view> KnownVerbs() { return VerbNames(); }

bool IsResetWord(std::string_view word) {
    // Drops one mark at most, so "--N" is no reset word.
    if (!word.empty() && (word.front() == '-' || word.front() == '/')) word.remove_prefix(1);
    return word == "N" || word == "n";
}

// The result views an element of verbs, not word, and lives as long as that list does. Only word
// is lowered, and only in A to Z, so the verbs must be in lower case to match.
std::string_view NearestVerb(std::string_view word, std::span<const std::string_view> verbs) {
    std::string lower(word);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::string_view nearest;
    // One more than the largest distance accepted. "lsit" is one swap from "list" and is
    // suggested; "xyz" is 3 edits from "due" and is not. The strict comparison below keeps the
    // earlier verb on a tie.
    std::size_t best = 3;
    for (std::string_view verb : verbs) {
        std::size_t distance = EditDistance(lower, verb);
        // A short verb is near only to a word with most of its letters.
        if (distance < best && distance < verb.size()) best = distance, nearest = verb;
    }
    return nearest;
}

CommandLine ParseCommandLine(std::span<const std::string> arguments, std::span<const std::string_view> verbs) {
    CommandLine line;
    bool optionsEnded = false;
    // There is no step in the loop header because each branch advances by what it used.
    for (std::size_t at = 0; at < arguments.size() && !Finished(line);) {
        const std::string& argument = arguments[at];
        // Only the first "--" ends the options; a second one is refused as a word. "-N" still
        // counts as the reset word afterwards.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            ++at;
        } else if (!optionsEnded && LooksLikeOption(argument) && !IsResetWord(argument)) {
            at += TakeOption(line, arguments, at, verbs);
        } else if (line.startupWords.empty() && line.action == CommandAction::Start && IsVerb(argument, verbs)) {
            // Everything after the verb is the verb's own.
            line.action = CommandAction::Verb;
            // The rest is copied unparsed, so in "due --json" the verb itself reads --json. Kiv's
            // own options, such as --data-dir, have to stand before the verb.
            line.verb = argument;
            line.verbArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at) + 1, arguments.end());
            break;
        } else if (IsResetWord(argument)) {
            // Repeated reset words are accepted, and the first spelling is kept.
            if (line.startupWords.empty()) line.startupWords = argument;
            ++at;
        } else {
            // Does not advance at; the loop ends because RefuseWord always sets Error.
            RefuseWord(line, argument, verbs);
        }
    }
    return line;
}

std::string UsageText(std::string_view program) {
    std::string name(program);
    // The column layout is fixed text. Only program varies, and it stands where its length shifts
    // no column of the option list.
    return "Usage: " + name +
           " [OPTION]... [N]\n"
           "  or:  " +
           name +
           " [--data-dir[=DIR]] VERB [ARGUMENT]...\n"
           "Check today's dates, events and ticklers; then quit, stay as an icon or stay\n"
           "open as a small window with the month and the clock, as the options say.\n"
           "\n"
           "      --data-dir[=DIR]    keep the record files in DIR (made when missing);\n"
           "                            --data-dir alone, and no option without\n"
           "                            KIV_DATA_DIR, mean the data folder\n"
           "                            $XDG_DATA_HOME/kiv (~/.local/share/kiv);\n"
           "                            --data-dir=. is the current directory\n"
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
           "                            say to check the date and quit (also -N or /N)\n"
           "\n" +
           VerbUsageText(program) +
           "\n"
           "The options live in $XDG_CONFIG_HOME/kiv/kiv.ini (~/.config/kiv/kiv.ini);\n"
           "KIV_INI names another file, KIV_DATA_DIR another data folder. KIV_UI=script\n"
           "runs Kiv without a display.\n"
           "\n" +
           kExitStatusText + "Full documentation: man kiv, and the Help! menu of Kiv's window.\n";
}

std::string VersionText() {
    // Adjacent literals are joined at compile time, so the fallback version prints "kiv (Kiv) 0".
    return "kiv (Kiv) " KIV_VERSION
           "\n"
           "Kiv is a personal date reminder for the Linux desktop.\n";
}

std::string TryHelpText(std::string_view program) {
    return "Try '" + std::string(program) + " --help' for more information.\n";
}

}  // namespace kiv
