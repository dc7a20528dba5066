#include "platform/automation/transcript.h"

#include <cstdio>

namespace kiv::script {

std::unique_ptr<Transcript> Transcript::ToFile(const std::string& path, std::string* error) {
    auto transcript = std::make_unique<Transcript>();
    if (path.empty() || path == "-") {
        transcript->toStdout_ = true;
        return transcript;
    }
    transcript->file_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*transcript->file_) {
        if (error) *error = "cannot write the transcript " + path;
        return nullptr;
    }
    return transcript;
}

std::unique_ptr<Transcript> Transcript::ToString() { return std::make_unique<Transcript>(); }

void Transcript::Line(const std::string& line) {
    lines_.push_back(line);
    if (file_) {
        *file_ << line << '\n';
        file_->flush();
    } else if (toStdout_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

std::string Transcript::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + '\n';
    return text;
}

}  // namespace kiv::script
