// Where Kiv's private profile lives: KIV_INI, else kiv/kiv.ini in the user's
// configuration folder, which is made when missing so that the first write can succeed.
#include "platform/profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace kiv {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

// A relative XDG_CONFIG_HOME is invalid and is ignored, as the base directory rules say.
std::string ConfigFolder() {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/') return config;
    return HomeFolder() + "/.config";
}

// Makes the folder and any missing folders above it, private to the user. Failures are
// left for the first write to report.
void MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        if (slash == std::string::npos) return;
    }
}

}  // namespace

bool Profile::WriteStrings(const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& keys) {
    bool written = true;
    for (const auto& [key, value] : keys) written = WriteString(section, key, value) && written;
    return written;
}

std::string PrivateProfilePath() {
    std::string named = Environment("KIV_INI");
    if (!named.empty()) return named;
    std::string folder = ConfigFolder() + "/kiv";
    MakeFolders(folder);
    return folder + "/kiv.ini";
}

}  // namespace kiv
