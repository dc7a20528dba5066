#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace kiv {

std::vector<std::string> CommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : command) {
        if (quote) {
            if (c == quote) quote = 0;
            else word += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word), word.clear(), inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) return {};
    if (inWord) words.push_back(word);
    return words;
}

bool FirstLineOf(const std::vector<std::string>& words, std::string& line, std::string& error) {
    line.clear();
    if (words.empty()) {
        error = "the command is empty";
        return false;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (started != 0) {
        close(pipeEnds[0]);
        error = "'" + words[0] + "' could not be started: " + std::strerror(started);
        return false;
    }
    std::string output;
    char block[4096];
    for (;;) {
        ssize_t got = read(pipeEnds[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.append(block, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::fill(block, block + sizeof block, '\0');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fill(output.begin(), output.end(), '\0');
        error = "'" + words[0] + "' failed" +
                (WIFEXITED(status) ? " with exit status " + std::to_string(WEXITSTATUS(status)) : std::string());
        return false;
    }
    std::size_t end = output.find('\n');
    line = output.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::fill(output.begin(), output.end(), '\0');
    if (line.empty()) {
        error = "'" + words[0] + "' wrote no password";
        return false;
    }
    return true;
}

bool ReadHiddenLine(const std::string& prompt, std::string& line) {
    int fd = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    termios saved{};
    bool isTerminal = tcgetattr(fd, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    if (write(fd, prompt.data(), prompt.size()) < 0) {
    }
    line.clear();
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    if (isTerminal) tcsetattr(fd, TCSAFLUSH, &saved);
    if (write(fd, "\n", 1) < 0) {
    }
    close(fd);
    return isTerminal;
}

}  // namespace kiv
