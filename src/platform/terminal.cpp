/*
 * Puts a question to the terminal and judges the reply by its first character alone, so a leading
 * blank or an empty line means no.
 */
#include "platform/terminal.h"

#include <unistd.h>

#include <cstdio>

namespace kiv {

std::optional<bool> AskOnTerminal(const std::string& question) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDERR_FILENO) != 1) return std::nullopt;
    std::fputs(question.c_str(), stderr);
    std::fflush(stderr);
    char answer[64] = {};
    if (!std::fgets(answer, sizeof answer, stdin)) return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

}  // namespace kiv
