/*
 * Turns a folder name into the process's working directory. The name is made absolute first, so
 * the folder is created, entered and named in any error by the same full path.
 */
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

std::string AbsoluteFolder(const std::string& folder) {
    if (folder.empty() || folder.front() == '/') return folder;
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        // ERANGE means the path did not fit, so the buffer doubles from 4096 to 8192 and on; after
        // any other failure the name goes back as it came.
        if (errno != ERANGE) return folder;
        buffer.resize(buffer.size() * 2);
    }
    std::string base(buffer.data());
    // At the root, "data" becomes "/data", not "//data".
    return base == "/" ? "/" + folder : base + "/" + folder;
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
