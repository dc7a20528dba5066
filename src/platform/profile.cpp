// Where Kiv's private profile lives: KIV_INI, else kiv/kiv.ini in the user's
// configuration folder, which is made when missing so that the first write can succeed.
#include "platform/profile.h"

#include <cstdlib>
#include <string>

#include "platform/xdg_folders.h"

namespace kiv {

bool Profile::WriteStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys) {
    bool written = true;
    for (const auto& [key, value] : keys) written = WriteString(section, key, value) && written;
    return written;
}

std::string PrivateProfilePath() {
    const char* named = std::getenv("KIV_INI");
    if (named && *named) return named;
    // A folder that cannot be made is left for the first write to report.
    std::string folder = ConfigHome() + "/kiv";
    MakeFolders(folder);
    return folder + "/kiv.ini";
}

}  // namespace kiv
