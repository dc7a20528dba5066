// The data folder's lock as the commands that change the data files take it: for one
// change at a time, and when another copy of Kiv keeps it, the user is told what was not
// done.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// The first line of the box when another copy of Kiv holds the lock; the second says what
// was not done ("Your Event Was NOT Saved").
inline constexpr const char* kFolderBusyText = "Another Copy Of Kiv Is Using Your Data Files";
// The first line instead when the folder cannot be written at all (a read-only file system
// or a folder the user may not write), which also keeps the lock from being had.
inline constexpr const char* kFolderReadOnlyText = "The Data Folder Cannot Be Written";

// The lock, or null after telling the user, in a box owned by owner, why it could not be had
// (another copy holds it, or the folder cannot be written) and what was not done. Hold it only while the files change:
// release it before any dialog or message box.
std::unique_ptr<FolderLock> LockDataFolder(Program& kiv, WindowHandle owner, const std::string& notDoneText);

// The box that LockDataFolder shows when it cannot have the lock, with the reason.
void ReportFolderBusy(Program& kiv, WindowHandle owner, const std::string& notDoneText);

}  // namespace kiv
