// The desktop the Qt tests run on: the offscreen platform, a private runtime folder, and
// the fonts of a fresh Debian desktop (DejaVu) whatever else the machine has, so that
// measurements and pictures are the same on every machine. Call it first in main, before
// anything starts Qt; it needs no Qt header.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kiv::testing {

// A folder of the test run's own, removed when the run ends.
inline std::string MakePrivateFolder(const char* pattern) {
    struct Folders {
        std::vector<std::string> paths;
        ~Folders() {
            std::error_code ignored;
            for (const std::string& path : paths) std::filesystem::remove_all(path, ignored);
        }
    };
    static Folders folders;
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    if (!mkdtemp(path.data())) return {};
    chmod(path.c_str(), 0700);
    folders.paths.push_back(path);
    return path;
}

inline void PrepareOffscreenDesktop() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime || !std::filesystem::is_directory(runtime)) {
        std::string folder = MakePrivateFolder("kiv-runtime-XXXXXX");
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    // Only the DejaVu fonts, with the system's usual aliases (sans, monospace) over them.
    std::string fonts = MakePrivateFolder("kiv-fonts-XXXXXX");
    std::string config = fonts + "/fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                          << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                          << "  <cachedir>" << fonts << "/cache</cachedir>\n"
                          << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                          << "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
}

}  // namespace kiv::testing
