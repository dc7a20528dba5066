#include "platform/xdg_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace kiv {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The variable's value when it is an absolute path, else below the home folder ("" when the
// home folder is not known either).
std::string BaseFolder(const char* name, const char* belowHome) {
    std::string value = Environment(name);
    if (!value.empty() && value.front() == '/') return value;
    std::string home = HomeFolder();
    return home.empty() ? std::string() : home + belowHome;
}

}  // namespace

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

std::string ConfigHome() { return BaseFolder("XDG_CONFIG_HOME", "/.config"); }

std::string DataHome() { return BaseFolder("XDG_DATA_HOME", "/.local/share"); }

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) {
        errno = ENOENT;
        return false;
    }
    // The folders made here, so that a failure further down leaves none of them behind.
    std::vector<std::string> made;
    auto fail = [&made] {
        int cause = errno;
        for (auto part = made.rbegin(); part != made.rend(); ++part) rmdir(part->c_str());
        errno = cause;
        return false;
    };
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty()) {
            if (mkdir(part.c_str(), 0700) == 0) made.push_back(part);
            else if (errno != EEXIST) return fail();
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return fail();
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
    return fail();
}

}  // namespace kiv
