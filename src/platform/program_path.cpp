#include "platform/program_path.h"

#include <filesystem>

namespace kiv {

std::string RunningProgramPath() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace kiv
