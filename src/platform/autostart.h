// Starting Kiv with the desktop: the user's XDG autostart entry, written with the absolute
// path of the program (a login session looks Exec up on its own PATH and silently skips an
// entry it cannot find) and removed again to stop it.
#pragma once

#include <string>
#include <vector>

namespace kiv {

// The one name of Kiv's desktop entry, icon and metainfo.
inline constexpr const char* kDesktopId = "io.github.kiv.Kiv";

// $XDG_CONFIG_HOME/autostart/io.github.kiv.Kiv.desktop ("" when no home folder is known).
std::string AutostartEntryPath();

// One argument of an Exec line, quoted where the desktop entry rules ask for it ("%" is
// doubled, backslashes are escaped once for the quoting and once for the string value).
std::string QuoteExecArgument(const std::string& argument);

// The text of the autostart entry that runs program with arguments. "" when the program's
// path or an argument holds a control character, which an entry cannot carry.
std::string AutostartEntryText(const std::string& program, const std::vector<std::string>& arguments);

// Writes text as the entry at path, making its folder, through a temporary file renamed into
// place. false with the reason in error.
bool WriteAutostartEntry(const std::string& path, const std::string& text, std::string* error);

// Removes the entry at path. true when it is gone (existed tells whether it was there); false
// with the reason in error.
bool RemoveAutostartEntry(const std::string& path, bool* existed, std::string* error);

}  // namespace kiv
