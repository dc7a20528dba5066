/*
 * Finds the desktop module's entry point by name and calls it for the factory, which a static then
 * keeps for later calls.
 */
#include "platform/desktop_module.h"

#include "platform/modules.h"

namespace kiv {

namespace {

constexpr const char* kModuleFile = "kiv-desktop.so";

}  // namespace

std::string DesktopModulePath(const std::string& programPath) { return ModulePath(programPath, kModuleFile); }

UiFactory LoadDesktopBackend(std::string* error) {
    // A failed load leaves this null, so the next call tries again.
    static UiFactory loaded = nullptr;
    if (loaded) return loaded;
    std::string why;
    auto entry = reinterpret_cast<DesktopModuleEntry>(LoadModuleEntry(kModuleFile, kDesktopModuleEntry, &why));
    if (!entry) {
        if (error) *error = "the desktop backend is not available: " + why;
        return nullptr;
    }
    loaded = entry();
    return loaded;
}

}  // namespace kiv
