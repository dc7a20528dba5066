// The notify box and the shared about and how-to dialog.
#pragma once

#include <string>

#include "platform/ui/messages.h"

namespace kiv {

struct CommonState {
    // The notify box that is shown, kNoWindow when none is, and the text it paints from.
    WindowHandle NotifyWindow = kNoWindow;
    std::string NotifyText;
    // The callable instance of ONEDLGPROC shared by the about box and the two "How" pages:
    // made when the main window is created, freed when it is destroyed, empty otherwise.
    DialogProc OneDlgProcInstance;
};

}  // namespace kiv
