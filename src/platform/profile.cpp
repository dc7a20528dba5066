// Where Kiv's private profile lives: KIV_INI, else kiv/kiv.ini in the user's
// configuration folder, which is made when missing so that the first write can succeed.
#include "platform/profile.h"

#include <cstdlib>
#include <string>

#include "platform/xdg_folders.h"

namespace kiv {

std::string PrivateProfilePath() {
    const char* named = std::getenv("KIV_INI");
    if (named && *named) return named;
    // A folder that cannot be made is left for the first write to report.
    std::string folder = ConfigHome() + "/kiv";
    MakeFolders(folder);
    return folder + "/kiv.ini";
}

}  // namespace kiv
