/*
 * Works out paths from where the program's file lies; apart from reading the link to the running
 * program, it only handles path text.
 */
#include "platform/program_path.h"

#include <filesystem>

namespace kiv {

std::string RunningProgramPath() {
    // With an error code passed in, a failed read gives "" and throws nothing.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::string InstalledFilesFolder(const std::string& programPath, const std::string& relativeFolder) {
    std::filesystem::path folder = std::filesystem::path(programPath).parent_path() / relativeFolder;
    return folder.lexically_normal().string();
}

std::string HelpLookupFileName(const std::string& programPath, const std::string& relativeFolder,
                               const std::function<bool(const std::string&)>& fileExists) {
    std::filesystem::path beside = std::filesystem::path(programPath).parent_path() / "kiv.hlp";
    if (fileExists(beside.string())) return programPath;
    std::filesystem::path name = std::filesystem::path(programPath).filename();
    // /usr/bin/kiv with ../share/kiv gives /usr/share/kiv/kiv. That file need not exist, as only
    // its folder matters.
    return (std::filesystem::path(InstalledFilesFolder(programPath, relativeFolder)) / name).string();
}

}  // namespace kiv
