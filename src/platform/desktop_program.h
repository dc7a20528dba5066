// The desktop program kiv-desktop: Kiv itself, built with the desktop backend. The program
// kiv links no Qt and hands every run that opens a window over to it, replacing itself
// with it in the same process (same environment, working directory and start-up words), so
// that a run on the script backend, or one that only answers the command line, never maps
// Qt's libraries.
#pragma once

#include <string>
#include <vector>

namespace kiv {

// Where kiv-desktop is for the program at programPath: beside it (the build folder), else
// in the folder relativeFolder names from the program's folder (where the build installs it).
std::string DesktopProgramPath(const std::string& programPath, const std::string& relativeFolder);

// Replaces this process with the program at path, run with arguments (argv[0] included).
// Returns only when that failed, with the reason in error.
void RunDesktopProgram(const std::string& path, const std::vector<std::string>& arguments, std::string* error);

}  // namespace kiv
