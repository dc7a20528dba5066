/*
 * Starts a program with posix_spawn and waits for it, so a call to RunProcessIn returns only once
 * that child has ended or could not be started. RunFolder makes the uniquely named folder such a
 * run can work in and deletes it when the object goes out of scope, so it has to outlive the runs
 * that use it.
 */
#include "support/process_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace kiv::bench {

RunFolder::RunFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the six X characters in place, so pattern holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
}

RunFolder::~RunFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

int RunProcessIn(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                 const std::vector<std::string>& extraEnvironment, bool quietErrors) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e) environment.push_back(*e);
    for (const std::string& e : extraEnvironment) environment.push_back(const_cast<char*>(e.c_str()));
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (quietErrors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    int failed = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one; a child ended by a signal
    // gives -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kiv::bench
