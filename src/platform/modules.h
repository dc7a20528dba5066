// Kiv's loadable modules: parts of the program that pull in large libraries (the desktop
// toolkit, the calendar library) and are loaded only by the runs that use them, so that
// every other run starts without them.
#pragma once

#include <string>

namespace kiv {

// Where a module file is looked for: beside the program (the build folder), then in the
// library folder the program was installed with.
std::string ModulePath(const std::string& programPath, const std::string& file);

// Loads the module (once; it is never unloaded) and returns its entry point; nullptr with
// the reason in error when the module is missing or does not have that entry.
void* LoadModuleEntry(const std::string& file, const char* entry, std::string* error);

}  // namespace kiv
