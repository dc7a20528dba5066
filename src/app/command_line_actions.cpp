/*
 * Carries out the parsed command line's requests that end before Kiv starts, and works out the
 * folder for the record files. RunCommandLineAction picks the action and returns its exit code, or
 * nothing when the caller is to go on. The autostart and daily paths first find their target
 * folder, then write or remove files there, printing results to standard output and errors to
 * standard error with exit code 1. Both "on" paths store the data folder chosen now, through
 * AutostartArguments, in what they write.
 */
#include "app/command_line_actions.h"

#include <cstdio>
#include <cstdlib>

#include "platform/autostart.h"
#include "platform/daily_check.h"
#include "platform/data_folder.h"
#include "platform/program_path.h"

namespace kiv {

namespace {

// A string_view need not end in a null character, so its length is passed as the precision, which
// printf expects as an int.
void PrintError(std::string_view program, const std::string& message) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), message.c_str());
}

int TurnAutostartOn(const CommandLine& line, std::string_view program, const std::string& path) {
    // Reads the environment now and fixes the folder in the entry, so a later start does not
    // depend on the variable being set.
    std::string text = AutostartEntryText(RunningProgramPath(), AutostartArguments(line, std::getenv(kDataDirVariable)));
    if (text.empty()) {
        PrintError(program, "cannot write an autostart entry for this program's path");
        return 1;
    }
    std::string error;
    if (!WriteAutostartEntry(path, text, &error)) {
        PrintError(program, error);
        return 1;
    }
    std::printf("Kiv now starts with the desktop: %s\n", path.c_str());
    return 0;
}

int TurnAutostartOff(std::string_view program, const std::string& path) {
    bool existed = false;
    std::string error;
    if (!RemoveAutostartEntry(path, &existed, &error)) {
        PrintError(program, error);
        return 1;
    }
    // Turning off what was not on is no error: the message differs, the exit code is 0 either way.
    if (existed) std::printf("Kiv no longer starts with the desktop: removed %s\n", path.c_str());
    else std::printf("Kiv did not start with the desktop: there is no %s\n", path.c_str());
    return 0;
}

int SetAutostart(const CommandLine& line, std::string_view program) {
    // Found once for both directions, so that off removes the very file that on writes.
    std::string path = AutostartEntryPath();
    if (path.empty()) {
        PrintError(program, "no autostart folder: neither XDG_CONFIG_HOME nor HOME is set");
        return 1;
    }
    return line.autostartOn ? TurnAutostartOn(line, program, path) : TurnAutostartOff(program, path);
}

// The units, written or removed; the user's service manager told, when one runs.
int TurnDailyOn(const CommandLine& line, std::string_view program, const std::string& folder) {
    std::vector<std::string> arguments = AutostartArguments(line, std::getenv(kDataDirVariable));
    // Goes last, since ParseCommandLine leaves everything after a verb to the verb. The result is,
    // for example, "--data-dir notify".
    arguments.push_back("notify");
    std::string service = DailyServiceText(RunningProgramPath(), arguments);
    if (service.empty()) {
        PrintError(program, "cannot write a service for this program's path");
        return 1;
    }
    std::string error;
    // The || stops at the first failure, so error describes the write that failed, and the timer
    // is not tried after a failed service.
    if (!WriteAutostartEntry(folder + "/" + kDailyServiceName, service, &error) ||
        !WriteAutostartEntry(folder + "/" + kDailyTimerName, DailyTimerText(), &error)) {
        PrintError(program, error);
        return 1;
    }
    std::printf("Wrote %s/%s and %s\n", folder.c_str(), kDailyTimerName, kDailyServiceName);
    // Without a running manager the written units count as success, and the user gets the commands
    // to run later.
    if (!UserManagerRuns()) {
        std::printf(
            "No user service manager runs now. To start the daily check, run:\n"
            "  systemctl --user daemon-reload && systemctl --user enable --now %s\n",
            kDailyTimerName);
        return 0;
    }
    // The reload comes first so that the manager knows the new unit files; --now also starts the
    // timer instead of only linking it for later.
    if (!RunUserSystemctl({"daemon-reload"}, &error) || !RunUserSystemctl({"enable", "--now", kDailyTimerName}, &error)) {
        PrintError(program, error + "; the units are written: 'systemctl --user enable --now " +
                                std::string(kDailyTimerName) + "' starts them");
        return 1;
    }
    std::printf("Kiv now checks the day daily (systemctl --user enabled %s).\n", kDailyTimerName);
    return 0;
}

int TurnDailyOff(std::string_view program, const std::string& folder) {
    std::string error;
    // Asked once, so that the disabling before the removal and the reload after it go together.
    bool manager = UserManagerRuns();
    bool timerThere = false, serviceThere = false;
    // Disabled before the files go, so that the manager forgets the timer's links.
    if (manager) RunUserSystemctl({"disable", "--now", kDailyTimerName}, nullptr);
    if (!RemoveAutostartEntry(folder + "/" + kDailyTimerName, &timerThere, &error) ||
        !RemoveAutostartEntry(folder + "/" + kDailyServiceName, &serviceThere, &error)) {
        PrintError(program, error);
        return 1;
    }
    // Makes the manager drop the removed units. Its result is ignored, as is that of the
    // disabling: the exit code depends on the files alone.
    if (manager) RunUserSystemctl({"daemon-reload"}, nullptr);
    // One of the two files is enough to count as having been on, so a half-removed pair is
    // reported as removed.
    if (timerThere || serviceThere)
        std::printf("Kiv no longer checks the day daily: removed %s and %s from %s\n", kDailyTimerName,
                    kDailyServiceName, folder.c_str());
    else std::printf("Kiv did not check the day daily: there is no %s/%s\n", folder.c_str(), kDailyTimerName);
    return 0;
}

int SetDaily(const CommandLine& line, std::string_view program) {
    std::string folder = UserUnitFolder();
    if (folder.empty()) {
        PrintError(program, "no unit folder: neither XDG_CONFIG_HOME nor HOME is set");
        return 1;
    }
    return line.dailyOn ? TurnDailyOn(line, program, folder) : TurnDailyOff(program, folder);
}

}  // namespace

std::optional<int> RunCommandLineAction(const CommandLine& line, std::string_view program) {
    // Start and Verb both leave the switch and yield std::nullopt, so the caller still has to tell
    // them apart. The help goes to standard output, the hint after an error to standard error.
    switch (line.action) {
    case CommandAction::Help: std::fputs(UsageText(program).c_str(), stdout); return 0;
    case CommandAction::Version: std::fputs(VersionText().c_str(), stdout); return 0;
    case CommandAction::Error:
        PrintError(program, line.error);
        std::fputs(TryHelpText(program).c_str(), stderr);
        return 2;
    case CommandAction::Autostart: return SetAutostart(line, program);
    case CommandAction::Daily: return SetDaily(line, program);
    case CommandAction::Start:
    case CommandAction::Verb: break;
    }
    return std::nullopt;
}

std::string ChosenDataFolder(const CommandLine& line, const char* environmentFolder) {
    switch (line.dataFolder) {
    case DataFolderChoice::Unnamed:
        // An empty variable counts as unset. With KIV_DATA_DIR=/a, no option gives /a, while
        // --data-dir alone ignores the variable and gives the default folder.
        if (environmentFolder && *environmentFolder) return AbsoluteFolder(environmentFolder);
        return DefaultDataFolder();
    case DataFolderChoice::Default: return DefaultDataFolder();
    case DataFolderChoice::Named: return AbsoluteFolder(line.dataDir);
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::vector<std::string> AutostartArguments(const CommandLine& line, const char* environmentFolder) {
    // Has to mirror the cases in which ChosenDataFolder returns a named folder; a new choice there
    // needs a look here.
    bool named = line.dataFolder == DataFolderChoice::Named ||
                 (line.dataFolder == DataFolderChoice::Unnamed && environmentFolder && *environmentFolder);
    // Stores the absolute folder, because "--data-dir=." would mean another directory when the
    // desktop or systemd starts Kiv.
    if (named) return {"--data-dir=" + ChosenDataFolder(line, environmentFolder)};
    // The bare option is not redundant: it selects Default, whereas an empty list would let
    // KIV_DATA_DIR decide at the later start.
    return {"--data-dir"};
}

}  // namespace kiv
