// The transcript of a scripted run (either backend): one line for each thing the user saw or did.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kiv::script {

// Writes whole lines (UTF-8) to a file, standard output or a string. A file or standard
// output gets the lines in a buffer, written out by Flush: whenever the program waits for
// the user's next step, before a run stops and at its end, so that a run that stops
// half-way still leaves everything that happened before. They keep nothing in memory
// beyond that buffer, however long the run; a line that cannot be written there ends the
// run at once (exit 70, the reason on standard error): a run without its whole transcript
// has not shown what it did.
class Transcript {
public:
    // "" or "-": standard output.
    static std::unique_ptr<Transcript> ToFile(const std::string& path, std::string* error);
    static std::unique_ptr<Transcript> ToString();
    ~Transcript();

    void Line(const std::string& line);
    // Writes out the lines buffered so far.
    void Flush();
    // Lines written so far (kept by a transcript to a string only).
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Text() const;

private:
    [[noreturn]] void WriteFailed() const;

    std::FILE* out_ = nullptr;  // the file, or stdout; null for a string
    std::string path_;
    bool toStdout_ = false;
    std::vector<std::string> lines_;
};

// The run stopped: by a step that could not be done, or the program's end (test sessions
// get this instead of the process ending).
struct ScriptStopped {
    int exitCode = 70;
};

// The exit code of a run the script stopped.
inline constexpr int kScriptFailed = 70;

}  // namespace kiv::script
