/*
 * Picks the desktop program's path and replaces the running process with it through execv.
 */
#include "platform/desktop_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kiv {

namespace {

constexpr const char* kDesktopProgram = "kiv-desktop";

}  // namespace

std::string DesktopProgramPath(const std::string& programPath, const std::string& relativeFolder) {
    std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
    std::filesystem::path beside = folder / kDesktopProgram;
    // The installed path is returned without this check, so a missing program shows up only when
    // execv fails.
    if (access(beside.c_str(), X_OK) == 0) return beside.string();
    return (folder / relativeFolder / kDesktopProgram).lexically_normal().string();
}

void RunDesktopProgram(const std::string& path, const std::vector<std::string>& arguments, std::string* error) {
    std::vector<char*> argv;
    // The pointers borrow from arguments, which must stay unchanged until execv.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A successful execv discards unwritten stdio buffers, so they are flushed first.
    std::fflush(nullptr);
    execv(path.c_str(), argv.data());
    if (error) *error = "the desktop backend is not available: cannot run " + path + ": " + std::strerror(errno);
}

}  // namespace kiv
