// What the command line asks of Kiv before it starts: printing the help or the version,
// reporting a wrong command line, writing or removing the autostart entry, and the folder
// for the record files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace kiv {

// Does what line asks when that is not starting Kiv, and returns the exit code: 0 for the
// help, the version and an autostart entry written or removed, 1 when the entry could not
// be, 2 for a wrong command line (the error on standard error). std::nullopt when Kiv is
// to start. program is the name shown in messages.
std::optional<int> RunCommandLineAction(const CommandLine& line, std::string_view program);

// The absolute folder for the record files: the one --data-dir names, else the one
// environmentFolder (KIV_DATA_DIR's value; null or "" when unset) names, else the data
// folder $XDG_DATA_HOME/kiv. "" when none can be known (no home folder).
std::string ChosenDataFolder(const CommandLine& line, const char* environmentFolder);

// The options an autostart entry starts Kiv with: --data-dir=FOLDER for a folder named on
// the command line or by KIV_DATA_DIR, else --data-dir (the data folder).
std::vector<std::string> AutostartArguments(const CommandLine& line, const char* environmentFolder);

}  // namespace kiv
