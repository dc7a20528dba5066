// The tickler buffer.
#pragma once

#include "ticklers/tickler_file.h"

namespace kiv {

struct TicklerState {
    // The one tickler buffer the store operations and the tickler dialogs share.
    TicklerRecord CurrentTickler;
};

}  // namespace kiv
