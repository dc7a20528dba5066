/*
 * Finds a module file from the running program's own path, opens it with the dynamic loader and
 * looks up one named symbol in it.
 */
#include "platform/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "platform/program_path.h"

// The modules' folder relative to the program's, as the build installs them.
#ifndef KIV_MODULE_DIR_REL
#define KIV_MODULE_DIR_REL "../lib/kiv"
#endif

namespace kiv {

std::string ModulePath(const std::string& programPath, const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
    std::filesystem::path beside = folder / file;
    // Existence alone decides: a file here wins even if it then fails to load.
    if (access(beside.c_str(), F_OK) == 0) return beside.string();
    return (folder / KIV_MODULE_DIR_REL / file).lexically_normal().string();
}

void* LoadModuleEntry(const std::string& file, const char* entry, std::string* error) {
    std::string path = ModulePath(RunningProgramPath(), file);
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not at a later
    // call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        if (error) *error = why ? why : path;
        return nullptr;
    }
    void* found = dlsym(module, entry);
    if (!found && error) *error = path + " is not Kiv's module (no " + entry + ")";
    return found;
}

}  // namespace kiv
