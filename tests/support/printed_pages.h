// Reading back what the printing tests printed: a shell command's output, the text of each
// page of a PDF, and the rows of each page the capture printer wrote into a transcript.
#pragma once

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace kiv::testing {

// What the command writes to its standard output, and whether it succeeded.
inline std::string Shell(const std::string& command, bool* ok = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    if (ok) *ok = status == 0;
    return output;
}

// The text in single quotes for the shell.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The text of each page of a PDF, line by line, blank lines and outer blanks left out. The
// text is read as characters 6 points wide, the width of the printer's 10-point monospace
// font, so that the blanks between columns read back as many as were printed.
inline std::vector<std::vector<std::string>> PagesOf(const std::string& pdf) {
    std::string text = Shell("pdftotext -fixed 6 " + ShellQuoted(pdf) + " - 2>/dev/null");
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (char c = line.empty() ? 0 : line.front(); c == '\f'; c = line.empty() ? 0 : line.front()) {
            pages.emplace_back();
            line.erase(0, 1);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos) pages.back().push_back(line.substr(start));
    }
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

// The rows of each page the capture printer sent, as PagesOf reads a PDF.
inline std::vector<std::vector<std::string>> CapturedPages(const std::string& transcript) {
    std::vector<std::vector<std::string>> pages;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  page ", 0) == 0) pages.emplace_back();
        if (line.rfind("    row ", 0) != 0 || pages.empty()) continue;
        std::size_t open = line.find('"');
        std::string quoted = line.substr(open + 1, line.size() - open - 2), text;
        for (std::size_t i = 0; i < quoted.size(); ++i) text += quoted[i] == '\\' ? quoted[++i] : quoted[i];
        while (!text.empty() && text.back() == ' ') text.pop_back();
        std::size_t start = text.find_first_not_of(' ');
        if (start != std::string::npos) pages.back().push_back(text.substr(start));
    }
    return pages;
}

}  // namespace kiv::testing
