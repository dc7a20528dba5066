// The file of the running program, and where an installed Kiv keeps its other files.
#pragma once

#include <functional>
#include <string>

namespace kiv {

// The absolute path of the running program, from /proc/self/exe; "" when it cannot be read.
std::string RunningProgramPath();

// The folder of Kiv's shared files (the help file) of a program installed at programPath,
// relativeFolder from the program's folder: ../share/kiv for <prefix>/bin/kiv.
std::string InstalledFilesFolder(const std::string& programPath, const std::string& relativeFolder);

// The file name the help file's lookup starts from (it takes kiv.hlp from that file's
// folder): the program itself when kiv.hlp lies beside it, as in the build folder; else the
// program's name in its installed files folder, where an installed Kiv keeps kiv.hlp.
std::string HelpLookupFileName(const std::string& programPath, const std::string& relativeFolder,
                               const std::function<bool(const std::string&)>& fileExists);

}  // namespace kiv
