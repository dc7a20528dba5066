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

// A module's table of functions: its entry point called, and the table taken only when it
// is of the version the program was built with; nullptr with the reason in error otherwise.
template <typename Table>
const Table* LoadModuleTable(const char* file, const char* entry, int version, std::string* error) {
    using Entry = const Table* (*)();
    auto found = reinterpret_cast<Entry>(LoadModuleEntry(file, entry, error));
    const Table* table = found ? found() : nullptr;
    if (table && table->version == version) return table;
    if (found && error) *error = std::string(file) + " is of another Kiv";
    return nullptr;
}

}  // namespace kiv
