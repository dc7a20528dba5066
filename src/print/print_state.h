// The print job in progress (one at a time).
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct PrintState {
    // The user pressed "Cancel" in the printing dialog.
    bool UserAbort = false;
    // An escape of the printer failed.
    bool PrintFailed = false;
    // The modeless printing dialog, kNoWindow when none is open, and the window it
    // disabled while the job runs.
    WindowHandle PrintingDialog = kNoWindow;
    WindowHandle PrintingOwner = kNoWindow;
};

}  // namespace kiv
