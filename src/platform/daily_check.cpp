#include "platform/daily_check.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/xdg_folders.h"

extern char** environ;

namespace kiv {
namespace {

bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

std::string UserUnitFolder() {
    std::string config = ConfigHome();
    return config.empty() ? std::string() : config + "/systemd/user";
}

std::string QuoteUnitArgument(const std::string& argument) {
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        if (c == '$') out += '$';
        out += c;
    }
    return out + "\"";
}

std::string DailyTimerText() {
    return "[Unit]\n"
           "Description=Kiv's daily check of the day's dates\n"
           "\n"
           "[Timer]\n"
           "OnCalendar=daily\n"
           "# A day missed while the computer was off or suspended is checked at the next start.\n"
           "Persistent=true\n"
           "\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

std::string DailyServiceText(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty() || HasControlCharacter(program)) return "";
    std::string exec = QuoteUnitArgument(program);
    for (const std::string& argument : arguments) {
        if (HasControlCharacter(argument)) return "";
        exec += " " + QuoteUnitArgument(argument);
    }
    return "[Unit]\n"
           "Description=Kiv's daily check of the day's dates\n"
           "\n"
           "[Service]\n"
           "Type=exec\n"
           "ExecStart=" +
           exec + "\n";
}

bool UserManagerRuns() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info {};
    return stat((std::string(runtime) + "/systemd/private").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool RunUserSystemctl(const std::vector<std::string>& arguments, std::string* error) {
    std::vector<std::string> words{"systemctl", "--user"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "systemctl", nullptr, nullptr, argv.data(), environ) != 0) {
        if (error) *error = std::string("cannot run systemctl: ") + std::strerror(errno);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (error) *error = "systemctl --user " + arguments.front() + " failed";
    return false;
}

}  // namespace kiv
