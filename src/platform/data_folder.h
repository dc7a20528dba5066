// The folder Kiv keeps its record files in ($XDG_DATA_HOME/kiv, or the one --data-dir or
// KIV_DATA_DIR names): made when missing, and then Kiv's working directory, so that every
// record file, the folder lock and the temporary files of a rewrite land there.
#pragma once

#include <string>

namespace kiv {

// The environment variable that names the data folder when --data-dir does not.
inline constexpr const char* kDataDirVariable = "KIV_DATA_DIR";

// $XDG_DATA_HOME/kiv (~/.local/share/kiv); "" when no home folder is known.
std::string DefaultDataFolder();

// folder as an absolute path without "." parts: a relative one is taken from the working
// directory ("." is the working directory itself). Returns folder unchanged when the
// working directory cannot be read.
std::string AbsoluteFolder(const std::string& folder);

// Makes folder (and any folders above it, mode 0700) when missing and changes the working
// directory to it. On failure returns false with the reason, naming the folder, in error,
// and none of the folders it made is left behind.
bool EnterDataFolder(const std::string& folder, std::string* error);

}  // namespace kiv
