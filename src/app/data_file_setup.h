// The data files at start-up: the questions and messages around making sure a usable event
// file and its companion files exist, and around converting event files of an older format.
// The files themselves are the store's (store/data_files.h).
#pragma once

#include <cstdint>

#include "app/program.h"
#include "platform/ui/messages.h"

namespace kiv {

// Runs once while the main window is being made. Makes sure "kiv.d8a" exists in the
// current format, offering to create it (with the first-run options, saved at once) or to
// convert an older one, then creates whichever of "kiv.sav", "kiv.cli" and "kiv.cot" is
// missing. -1 when the program must quit; otherwise the number of event records.
std::int32_t PrepareDataFiles(Program& kiv, WindowHandle owner);

// Asks whether to convert the event files of an older format and converts "kiv.d8a", then
// "kiv.sav", each by its own format, under the data folder's lock. 1 when both are of the
// current format afterwards, else 0.
int ConvertOldFiles(Program& kiv, WindowHandle owner);

}  // namespace kiv
