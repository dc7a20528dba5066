// The scenario scripts run through the real widgets: every case of tests/scenarios that
// does not read the screen (whose drawing list only the script backend writes) gives,
// offscreen on the desktop backend, the transcript, the files and the exit code it gives
// on the script backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kScenarios = fs::path(KIV_SOURCE_DIR) / "tests" / "scenarios";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ReadsTheScreen(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 6, "screen") == 0) return true;
    }
    return false;
}

std::vector<std::string> Cases() {
    std::vector<std::string> cases;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(kScenarios, error)) {
        if (!fs::exists(entry.path() / "script.kiv")) continue;
        if (ReadsTheScreen(Read(entry.path() / "script.kiv"))) continue;
        cases.push_back(entry.path().filename().string());
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

class ScenarioOnTheDesktop : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioOnTheDesktop, GivesTheTranscriptAndFilesOfTheScriptBackend) {
    // The case as it is, told to run on the desktop backend offscreen.
    TempDir folder;
    fs::path copy = folder.path() / GetParam();
    fs::copy(kScenarios / GetParam(), copy, fs::copy_options::recursive);
    std::ofstream env(copy / "env", std::ios::app);
    env << "\nKIV_UI=qt\nQT_QPA_PLATFORM=offscreen\n";
    for (const char* name : {"XDG_RUNTIME_DIR", "FONTCONFIG_FILE"})
        if (const char* value = std::getenv(name)) env << name << "=" << value << "\n";
    env.close();
    std::string command = "bash '" + (kScenarios / "run_scenario.sh").string() + "' '" + copy.string() + "' '" +
                          std::string(KIV_BINARY_DIR) + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        int status = pclose(pipe);
        EXPECT_EQ(status, 0) << output;
    } else {
        FAIL() << "cannot run " << command;
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryCase, ScenarioOnTheDesktop, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace kiv::testing
