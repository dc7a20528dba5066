// Runs the built Kiv as a process of its own, for tests of what only a real process
// shows: two copies at once, limits of the process, its exit code.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace kiv::testing {

struct KivProcessOptions {
    std::vector<std::string> environment;  // NAME=VALUE, besides HOME and XDG_CONFIG_HOME in dir
    int delayMicroseconds = 0;             // the child waits this long before it starts Kiv
    std::function<void()> inChild;         // runs in the child before Kiv starts (limits)
    bool captureOutput = false;            // standard output and error go to Output()
    std::string runtimeDir;                // XDG_RUNTIME_DIR, made when missing; default: dir itself
    std::vector<std::string> arguments;    // Kiv's arguments (--data-dir=DIR, ...)
};

class KivProcess {
public:
    KivProcess(const TempDir& dir, KivProcessOptions options) {
        std::string program = std::string(KIV_BINARY_DIR) + "/kiv";
        std::vector<std::string> environment = options.environment;
        environment.push_back("HOME=" + dir.File("home"));
        environment.push_back("KIV_DATA_DIR=" + dir.path().string());
        environment.push_back("XDG_CONFIG_HOME=" + dir.File("config"));
        if (!options.runtimeDir.empty()) mkdir(options.runtimeDir.c_str(), 0700);
        environment.push_back("XDG_RUNTIME_DIR=" +
                              (options.runtimeDir.empty() ? dir.path().string() : options.runtimeDir));
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        int out[2] = {-1, -1};
        if (options.captureOutput && pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            if (options.delayMicroseconds > 0) usleep(static_cast<useconds_t>(options.delayMicroseconds));
            int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, 0);
            dup2(options.captureOutput ? out[1] : devNull, 1);
            dup2(options.captureOutput ? out[1] : devNull, 2);
            if (chdir(dir.path().c_str()) != 0) _exit(127);
            if (options.inChild) options.inChild();
            std::vector<char*> env;
            for (std::string& e : environment) env.push_back(e.data());
            env.push_back(nullptr);
            std::vector<char*> argv{program.data()};
            for (std::string& a : options.arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            execve(program.c_str(), argv.data(), env.data());
            _exit(127);
        }
        if (options.captureOutput) {
            close(out[1]);
            output_ = out[0];
        }
    }

    // Waits for Kiv to end; its exit code, -1 when a signal ended it.
    int Wait() {
        if (output_ >= 0) {
            char buffer[4096];
            for (ssize_t n; (n = read(output_, buffer, sizeof buffer)) > 0;)
                text_.append(buffer, static_cast<std::size_t>(n));
            close(output_);
            output_ = -1;
        }
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Ends Kiv at once, as kill -9 does.
    void Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
    }
    // What Kiv wrote to standard output and error (with captureOutput), after Wait.
    const std::string& Output() const { return text_; }
    int Signal() const { return signal_; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string text_;
    int signal_ = 0;
};

// The environment of a scripted run in dir: the backend, the script and the transcript
// (both named relative to dir), a fake clock and dir's kiv.ini.
inline std::vector<std::string> ScriptedRun(const TempDir& dir, const std::string& ui, const std::string& script,
                                            const std::string& transcript) {
    return {"KIV_UI=" + ui, "KIV_SCRIPT=" + script, "KIV_TRANSCRIPT=" + transcript, "KIV_INI=" + dir.File("kiv.ini"),
            "KIV_CLOCK=1993-09-14 08:00"};
}

}  // namespace kiv::testing
