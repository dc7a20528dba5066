#include "platform/desktop_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "platform/program_path.h"

// The module's folder relative to the program's, as the build installs them.
#ifndef KIV_MODULE_DIR_REL
#define KIV_MODULE_DIR_REL "../lib/kiv"
#endif

namespace kiv {

namespace {

constexpr const char* kModuleFile = "kiv-desktop.so";

}  // namespace

std::string DesktopModulePath(const std::string& programPath) {
    std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
    std::filesystem::path beside = folder / kModuleFile;
    if (access(beside.c_str(), F_OK) == 0) return beside.string();
    return (folder / KIV_MODULE_DIR_REL / kModuleFile).lexically_normal().string();
}

UiFactory LoadDesktopBackend(std::string* error) {
    static UiFactory loaded = nullptr;
    if (loaded) return loaded;
    std::string path = DesktopModulePath(RunningProgramPath());
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        if (error) *error = "the desktop backend is not available: " + std::string(why ? why : path);
        return nullptr;
    }
    auto entry = reinterpret_cast<DesktopModuleEntry>(dlsym(module, kDesktopModuleEntry));
    if (!entry) {
        if (error) *error = "the desktop backend is not available: " + path + " is not Kiv's desktop module";
        return nullptr;
    }
    loaded = entry();
    return loaded;
}

}  // namespace kiv
