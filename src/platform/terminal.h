// A yes-or-no question to the user at the terminal, for a command-line verb that is about to
// change something the user should confirm.
#pragma once

#include <optional>
#include <string>

namespace kiv {

// Writes the question to standard error and reads one line of answer from standard input,
// when both are a terminal: true for an answer that begins with "y" or "Y", false for any
// other (or none). std::nullopt, without asking, when there is no terminal to ask on.
std::optional<bool> AskOnTerminal(const std::string& question);

}  // namespace kiv
