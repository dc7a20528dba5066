// The options of [kiv] in kiv.ini: read once at start-up, written whole after every change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/ui.h"

namespace kiv {

struct Program;

// Reads the 13 option keys into Options; a missing, empty or unknown value gives the
// field's default. Shows the hourglass meanwhile.
void LoadOptions(Program& kiv);

// Writes all 13 option keys. 1 when every write succeeded, else 0. Each key that cannot be
// written shows its own message, owned by window, unless window is kNoWindow; the keys after
// it are still written.
int SaveOptions(Program& kiv, WindowHandle window);

// The first-run choices of a new event file, set in memory only (the caller saves them).
void SetFirstRunOptions(Program& kiv);

// Sets the weekend flags (0 Sunday .. 6 Saturday) from a value such as "SU SA ": letters
// in either case, each day by its two-letter code, anything else skipped.
void ParseWeekend(std::string_view value, std::int16_t (&flags)[7]);

// The Weekend value for the flags: the code of each weekend day, Sunday first, each followed
// by one blank; empty when there is none.
std::string FormatWeekend(const std::int16_t (&flags)[7]);

}  // namespace kiv
