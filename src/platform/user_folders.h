// The user's folders, for what Kiv writes outside its data folder: the home folder and
// the documents folder of the desktop's user directories. Paths are Windows-1252, as
// Kiv's texts are; a folder whose name that code page cannot hold is not offered.
#pragma once

#include <string>

namespace kiv {

// HOME (else the password entry's home); "" when there is none.
std::string UserHomeFolder();

// XDG_DOCUMENTS_DIR when it is set, else the entry of $XDG_CONFIG_HOME/user-dirs.dirs
// ("$HOME/Documents"), when that folder exists; else the home folder; "" when there is
// none.
std::string UserDocumentsFolder();

// Creates the file only if no file of that name exists (O_EXCL), empty; false when it
// exists already or cannot be made.
bool CreateNewFile(const std::string& path);

// Removes the file; false when it could not.
bool RemoveUserFile(const std::string& path);

}  // namespace kiv
