/*
 * Sends each transcript line to one of three places, settled when the object is made: a file,
 * standard output or a vector in memory. The factories set file_, toStdout_ or neither, and Line
 * tests them in that order, so a default-made object collects its lines in memory. Text joins only
 * those kept lines, so it is empty for the other two.
 */
#include "platform/automation/transcript.h"

#include <cstdio>
#include <cstdlib>

namespace kiv::script {

std::unique_ptr<Transcript> Transcript::ToFile(const std::string& path, std::string* error) {
    auto transcript = std::make_unique<Transcript>();
    if (path.empty() || path == "-") {
        transcript->toStdout_ = true;
        return transcript;
    }
    transcript->path_ = path;
    transcript->file_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*transcript->file_) {
        if (error) *error = "cannot write the transcript " + path;
        return nullptr;
    }
    return transcript;
}

std::unique_ptr<Transcript> Transcript::ToString() { return std::make_unique<Transcript>(); }

void Transcript::Line(const std::string& line) {
    if (file_) {
        *file_ << line << '\n';
        file_->flush();
        if (!*file_) WriteFailed();
    } else if (toStdout_) {
        bool written = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
                       std::fputc('\n', stdout) != EOF && std::fflush(stdout) == 0;
        if (!written) WriteFailed();
    } else {
        lines_.push_back(line);
    }
}

void Transcript::WriteFailed() const {
    std::fprintf(stderr, "kiv: cannot write the transcript %s\n", toStdout_ ? "to standard output" : path_.c_str());
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers and may leave stdio buffers unwritten, hence
    // the flush of stderr before it.
    std::_Exit(kScriptFailed);
}

std::string Transcript::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + '\n';
    return text;
}

}  // namespace kiv::script
