#include "platform/automation/transcript.h"

#include <cstdlib>

namespace kiv::script {

namespace {

// The room of a file's buffer: the lines between two waits for the user fit in it, so that
// a long list costs one write.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

std::unique_ptr<Transcript> Transcript::ToFile(const std::string& path, std::string* error) {
    auto transcript = std::make_unique<Transcript>();
    if (path.empty() || path == "-") {
        transcript->toStdout_ = true;
        transcript->out_ = stdout;
        return transcript;
    }
    transcript->path_ = path;
    transcript->out_ = std::fopen(path.c_str(), "wb");
    if (!transcript->out_) {
        if (error) *error = "cannot write the transcript " + path;
        return nullptr;
    }
    std::setvbuf(transcript->out_, nullptr, _IOFBF, kBufferBytes);
    return transcript;
}

std::unique_ptr<Transcript> Transcript::ToString() { return std::make_unique<Transcript>(); }

Transcript::~Transcript() {
    if (!out_) return;
    Flush();
    if (!toStdout_) std::fclose(out_);
}

void Transcript::Line(const std::string& line) {
    if (!out_) {
        lines_.push_back(line);
        return;
    }
    bool written = std::fwrite(line.data(), 1, line.size(), out_) == line.size() && std::fputc('\n', out_) != EOF;
    if (!written) WriteFailed();
}

void Transcript::Flush() {
    if (out_ && std::fflush(out_) != 0) WriteFailed();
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
