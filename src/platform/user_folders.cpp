#include "platform/user_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/ui/ansi_text.h"
#include "platform/xdg_folders.h"

namespace kiv {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The path in Windows-1252, or "" when a character of it does not fit.
std::string AnsiPath(const std::string& utf8) {
    int rejected = 0;
    std::string ansi = Utf8ToAnsi(utf8, &rejected);
    return rejected == 0 ? ansi : std::string();
}

// The value of a line XDG_DOCUMENTS_DIR="$HOME/Documents" of user-dirs.dirs: an absolute
// path or one relative to $HOME, in double quotes.
std::string DocumentsEntry(const std::string& home) {
    std::string config = ConfigHome();
    if (config.empty()) return {};
    std::ifstream dirs(config + "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        std::size_t close = value.find('"');
        if (close == std::string::npos) return {};
        value.resize(close);
        if (value.rfind("$HOME", 0) == 0) return home + value.substr(5);
        return !value.empty() && value.front() == '/' ? value : std::string();
    }
    return {};
}

}  // namespace

std::string UserHomeFolder() { return AnsiPath(HomeFolder()); }

std::string UserDocumentsFolder() {
    std::string home = HomeFolder();
    std::string documents = Environment("XDG_DOCUMENTS_DIR");
    // A relative folder is not one of the user's folders: it would be taken from wherever
    // Kiv runs.
    if (documents.empty() || documents.front() != '/') documents = DocumentsEntry(home);
    // A documents folder that does not exist leaves the home folder.
    if (IsFolder(documents)) {
        std::string ansi = AnsiPath(documents);
        if (!ansi.empty()) return ansi;
    }
    return IsFolder(home) ? AnsiPath(home) : std::string();
}

bool CreateNewFile(const std::string& path) {
    std::string name = AnsiToUtf8(path);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool RemoveUserFile(const std::string& path) { return unlink(AnsiToUtf8(path).c_str()) == 0; }

}  // namespace kiv
