// The event files as wholes: making sure a usable event file and its companion files
// exist at start-up, converting event files of the two older formats, and compressing the
// event file. Every whole-file rewrite builds "kiv.tmp", flushes it to the disk and then
// renames it over the old file in one step, so that at any moment the old or the new
// file is complete under its own name.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"
#include "store/whole_file.h"

namespace kiv {

struct Program;

inline constexpr const char* kClientFileName = "kiv.cli";
inline constexpr const char* kComputerLogFileName = "kiv.cot";

// Runs once while the main window is being made. Makes sure "kiv.d8a" exists in the
// current format, offering to create it (with the first-run options, saved at once) or to
// convert an older one, then creates whichever of "kiv.sav", "kiv.cli" and "kiv.cot" is
// missing. -1 when the program must quit; otherwise the number of event records.
std::int32_t PrepareDataFiles(Program& kiv, WindowHandle owner);

// Asks whether to convert the event files of the given older format and converts
// "kiv.d8a", then "kiv.sav". 1 when both were converted, else 0.
int ConvertOldFiles(Program& kiv, WindowHandle owner, int version);

// Converts one event file of format 1 or 2 to the current format in place. 1 when the
// converted file took the old one's place, else 0 (the old file is then as it was).
int ConvertEventFile(Program& kiv, const char* name, int version);

// The compress command: rewrites "kiv.d8a" without its free records, after asking, and
// reports the outcome in a message box.
void CompressEventFile(Program& kiv, WindowHandle owner);

}  // namespace kiv
