// The notify box and the shared about and how-to dialog.
#pragma once

#include <string>

#include "platform/ui/messages.h"

namespace kiv {

struct CommonState {
    // The notify box that is shown, kNoWindow when none is, and the text it paints from.
    WindowHandle NotifyWindow = kNoWindow;
    std::string NotifyText;
};

}  // namespace kiv
