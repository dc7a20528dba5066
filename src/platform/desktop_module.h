// The desktop backend as a module, kiv-desktop.so, loaded only when a run opens a window: a
// run on the script backend, or one that only answers the command line, never maps Qt's
// libraries. The module holds the backend alone and takes the platform layer from the
// program, so there is one copy of its state.
#pragma once

#include <string>

#include "platform/ui/backend.h"

namespace kiv {

// The module's one entry point, which hands out the backend's factory (MakeQtUi).
inline constexpr const char* kDesktopModuleEntry = "kiv_desktop_ui_factory";
using DesktopModuleEntry = UiFactory (*)();

// Where the module is looked for: beside the program (the build folder), then in the
// library folder the program was installed with.
std::string DesktopModulePath(const std::string& programPath);

// Loads the module once and returns the backend's factory; nullptr with the reason in
// error when the module is missing or is not Kiv's. The module is never unloaded.
UiFactory LoadDesktopBackend(std::string* error);

}  // namespace kiv
