// Running a program as a whole process for a benchmark: in a folder, with variables added
// to this process's environment, its standard output (and error) to /dev/null.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kiv::bench {

// The program's exit status, or -1 when it could not be run or did not end normally.
int RunProcessIn(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                 const std::vector<std::string>& extraEnvironment, bool quietErrors = false);

}  // namespace kiv::bench
