// The folder Kiv keeps its record files in, when the command line names one: made when
// missing, and then Kiv's working directory, so that every record file, the folder lock and
// the temporary files of a rewrite land there.
#pragma once

#include <string>

namespace kiv {

// $XDG_DATA_HOME/kiv (~/.local/share/kiv); "" when no home folder is known.
std::string DefaultDataFolder();

// folder as an absolute path: a relative one is taken from the working directory. Returns
// folder unchanged when the working directory cannot be read.
std::string AbsoluteFolder(const std::string& folder);

// Makes folder (and any folders above it) when missing and changes the working directory to
// it. On failure returns false with the reason, naming the folder, in error.
bool EnterDataFolder(const std::string& folder, std::string* error);

}  // namespace kiv
