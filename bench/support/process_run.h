// Running a program as a whole process for a benchmark: in a folder, with variables added
// to this process's environment, its standard output (and error) to /dev/null.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kiv::bench {

// A fresh folder in the temporary folder for the runs, removed with all in it afterwards.
class RunFolder {
public:
    // prefix: the start of the folder's name ("kiv-print").
    explicit RunFolder(const std::string& prefix);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    std::string File(const std::string& name) const { return (folder_ / name).string(); }
    const std::filesystem::path& Path() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// The program's exit status, or -1 when it could not be run or did not end normally.
int RunProcessIn(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                 const std::vector<std::string>& extraEnvironment, bool quietErrors = false);

}  // namespace kiv::bench
