// The transcript of a scripted run (either backend): one line for each thing the user saw or did.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kiv::script {

// Writes whole lines (UTF-8) to a file, standard output or a string, flushing each line so
// that a run that stops half-way still leaves what happened before. A file or standard
// output gets each line as it happens and keeps none in memory, however long the run; a
// line that cannot be written there ends the run at once (exit 70, the reason on
// standard error): a run without its whole transcript has not shown what it did.
class Transcript {
public:
    // "" or "-": standard output.
    static std::unique_ptr<Transcript> ToFile(const std::string& path, std::string* error);
    static std::unique_ptr<Transcript> ToString();

    void Line(const std::string& line);
    // Lines written so far (kept by a transcript to a string only).
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Text() const;

private:
    [[noreturn]] void WriteFailed() const;

    std::unique_ptr<std::ofstream> file_;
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
