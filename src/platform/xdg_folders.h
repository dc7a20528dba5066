// The user's folders as the XDG base directory rules name them, and making a folder with
// the folders above it.
#pragma once

#include <string>

namespace kiv {

// $HOME, else the home folder of the user's account; "" when neither is known.
std::string HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config. A relative value is invalid and is ignored; "" when
// neither it nor the home folder is known.
std::string ConfigHome();
// $XDG_DATA_HOME, else ~/.local/share, in the same way.
std::string DataHome();

// Makes folder and any missing folders above it, private to the user (mode 0700). True when
// the folder exists afterwards; else errno tells why.
bool MakeFolders(const std::string& folder);

}  // namespace kiv
