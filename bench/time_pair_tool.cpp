// time_pair_tool [-n RUNS] -- PROGRAM_A [ARG]... -- PROGRAM_B [ARG]...
//
// Times two programs side by side as whole processes: three warm-up runs of each, then RUNS
// (default 40) runs alternating A and B, each with this process's environment and working
// directory and its output thrown away. Prints the median, lowest and highest wall time of
// each and the ratio of the medians A/B; exits 1 when a run does not end with 0.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Command = std::vector<std::string>;

// One run of the command; its wall time in milliseconds, or a negative value when it could
// not start or did not end with 0.
double RunOnce(const Command& command) {
    std::vector<char*> args;
    for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int failed = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Figures {
    double median, low, high;
};

Figures Summarise(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::size_t n = times.size();
    double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {median, times.front(), times.back()};
}

std::string Shown(const Command& command) {
    std::string text;
    for (const std::string& a : command) text += (text.empty() ? "" : " ") + a;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 40;
    int at = 1;
    if (at + 1 < argc && std::string(argv[at]) == "-n") {
        runs = std::atoi(argv[at + 1]);
        at += 2;
    }
    std::vector<Command> commands;
    for (; at < argc; ++at) {
        if (std::string(argv[at]) == "--") commands.emplace_back();
        else if (!commands.empty()) commands.back().push_back(argv[at]);
    }
    if (runs < 1 || commands.size() != 2 || commands[0].empty() || commands[1].empty()) {
        std::fprintf(stderr, "usage: time_pair_tool [-n RUNS] -- PROGRAM_A [ARG]... -- PROGRAM_B [ARG]...\n");
        return 2;
    }
    std::vector<double> times[2];
    for (int round = -3; round < runs; ++round) {
        for (int which = 0; which < 2; ++which) {
            double ms = RunOnce(commands[static_cast<std::size_t>(which)]);
            if (ms < 0) {
                std::fprintf(stderr, "time_pair_tool: failed: %s\n",
                             Shown(commands[static_cast<std::size_t>(which)]).c_str());
                return 1;
            }
            if (round >= 0) times[which].push_back(ms);
        }
    }
    const char* names[2] = {"A", "B"};
    Figures figures[2] = {Summarise(times[0]), Summarise(times[1])};
    for (int which = 0; which < 2; ++which)
        std::printf("%s: median %.2f ms (%.2f-%.2f over %d runs)  %s\n", names[which], figures[which].median,
                    figures[which].low, figures[which].high, runs,
                    Shown(commands[static_cast<std::size_t>(which)]).c_str());
    std::printf("ratio A/B: %.2f\n", figures[0].median / figures[1].median);
    return 0;
}
