// The file of the running program.
#pragma once

#include <string>

namespace kiv {

// The absolute path of the running program, from /proc/self/exe; "" when it cannot be read.
std::string RunningProgramPath();

}  // namespace kiv
