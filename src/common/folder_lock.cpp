/*
 * Takes the data folder's lock for a caller about to change files, and on failure shows a box with
 * the reason and what was not done.
 */
#include "common/folder_lock.h"

#include "app/program.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"

namespace kiv {

std::unique_ptr<FolderLock> LockDataFolder(Program& kiv, WindowHandle owner, const std::string& notDoneText) {
    std::unique_ptr<FolderLock> lock = kiv.files().LockFolder();
    if (!lock) ReportFolderBusy(kiv, owner, notDoneText);
    return lock;
}

void ReportFolderBusy(Program& kiv, WindowHandle owner, const std::string& notDoneText) {
    // Asked only once the lock has failed: a writable folder is reported as busy.
    const char* reason = kiv.files().FolderWritable() ? kFolderBusyText : kFolderReadOnlyText;
    kiv.ui().MessageBox(owner, std::string(reason) + "\r\n" + notDoneText, kKivCaption, MbIcon::Exclamation,
                        MbButtons::Ok);
}

}  // namespace kiv
