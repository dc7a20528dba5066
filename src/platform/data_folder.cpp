#include "platform/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/xdg_folders.h"

namespace kiv {

std::string DefaultDataFolder() {
    std::string base = DataHome();
    return base.empty() ? std::string() : base + "/kiv";
}

namespace {

// The path without its "." parts, doubled slashes and a trailing slash ("/a/./b/" is
// "/a/b"). ".." stays: behind a symbolic link it is not the folder above.
std::string WithoutDotParts(const std::string& path) {
    std::string out;
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(at, end - at);
        if (!part.empty() && part != ".") out += "/" + part;
        at = end + 1;
    }
    return out.empty() ? "/" : out;
}

}  // namespace

std::string AbsoluteFolder(const std::string& folder) {
    if (folder.empty()) return folder;
    if (folder.front() == '/') return WithoutDotParts(folder);
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return folder;
        buffer.resize(buffer.size() * 2);
    }
    return WithoutDotParts(std::string(buffer.data()) + "/" + folder);
}

bool EnterDataFolder(const std::string& folder, std::string* error) {
    if (folder.empty()) {
        if (error) *error = "no data folder: neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    std::string absolute = AbsoluteFolder(folder);
    if (!MakeFolders(absolute)) {
        int cause = errno;  // saved before the message is built
        if (error) *error = "cannot make the data folder " + absolute + ": " + std::strerror(cause);
        return false;
    }
    if (chdir(absolute.c_str()) != 0) {
        if (error) *error = "cannot work in the data folder " + absolute + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace kiv
