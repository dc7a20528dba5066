// The transcript of a scripted run (either backend): one line for each thing the user saw or did.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kiv::script {

// Writes whole lines (UTF-8) to a file, standard output or a string, flushing each line so
// that a run that stops half-way still leaves what happened before.
class Transcript {
public:
    // "" or "-": standard output.
    static std::unique_ptr<Transcript> ToFile(const std::string& path, std::string* error);
    static std::unique_ptr<Transcript> ToString();

    void Line(const std::string& line);
    // Lines written so far (kept for every kind of transcript).
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Text() const;

private:
    std::unique_ptr<std::ofstream> file_;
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
