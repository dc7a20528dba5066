// Programs Kiv runs on the user's behalf, without a shell: the words are the program and its
// arguments, as given.
#pragma once

#include <string>
#include <vector>

namespace kiv {

// A command line split into words at blanks; single and double quotes group words, as a
// user writing "pass show 'kiv sync'" expects. Empty when the quotes do not close.
std::vector<std::string> CommandWords(const std::string& command);

// Runs the program (looked up on PATH) with its standard input and error those of Kiv and
// returns the first line of its output, without the line end. False with the reason in
// error when it could not start, ended with a failure, or wrote nothing; the reason never
// holds what the program wrote.
bool FirstLineOf(const std::vector<std::string>& words, std::string& line, std::string& error);

// Asks for a line on the terminal without showing what is typed. False when there is no
// terminal.
bool ReadHiddenLine(const std::string& prompt, std::string& line);

}  // namespace kiv
