// A profile kept in an INI file. Every read takes the file afresh, as another program
// may have changed it; every write builds the new text in a temporary file beside the old
// one and renames it over the old one, so the file is always either the old or the new.
#include "platform/files.h"
#include "platform/ini_text.h"
#include "platform/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace kiv {
namespace {

// A profile is a small file; anything far larger is not one, and is left alone.
constexpr std::int64_t kLargestProfile = 4 * 1024 * 1024;

enum class FileState { Missing, Read, Unreadable };

struct FileText {
    FileState state = FileState::Missing;
    std::string text;
};

FileText ReadWhole(Files& files, const std::string& path) {
    FileText result;
    FileHandle file = files.Open(path, OpenMode::Read);
    if (file == kFileError) {
        result.state = files.Exists(path) ? FileState::Unreadable : FileState::Missing;
        return result;
    }
    result.state = FileState::Read;
    char buffer[4096];
    for (;;) {
        std::int64_t n = files.Read(file, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 || static_cast<std::int64_t>(result.text.size()) + n > kLargestProfile) {
            result.state = FileState::Unreadable;
            result.text.clear();
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    files.Close(file);
    return result;
}

// The file a write must replace: the target of a symbolic link, so the link stays.
std::string ReplacedPath(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

void KeepPermissions(const std::string& original, const std::string& replacement) {
    struct stat info {};
    if (stat(original.c_str(), &info) == 0) chmod(replacement.c_str(), info.st_mode & 07777);
}

class IniProfile : public Profile {
public:
    IniProfile(std::string path, std::unique_ptr<Files> owned, Files& files)
        : path_(std::move(path)), owned_(std::move(owned)), files_(files) {}

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue, std::size_t bufferSize) override {
        return IniGetString(Text(), section, key, defaultValue, bufferSize);
    }

    int GetInt(const std::string& section, const std::string& key, int defaultValue) override {
        return IniGetInt(Text(), section, key, defaultValue);
    }

    bool WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        if (!IniCanHold(section, key, value)) return false;
        FileText old = ReadWhole(files_, path_);
        // A file that is there but cannot be read is not overwritten: its lines would be lost.
        if (old.state == FileState::Unreadable) return false;
        return ReplaceWith(IniWithValue(old.text, section, key, value));
    }

private:
    // The file's text; empty when it is missing or unreadable, so every key takes its default.
    std::string Text() { return ReadWhole(files_, path_).text; }

    bool ReplaceWith(const std::string& text) {
        std::string target = ReplacedPath(path_);
        std::string temporary = target + "." + std::to_string(getpid()) + ".tmp";
        return WriteWholeFile(files_, target, temporary, text.data(), text.size(), WholeFileTarget::ReplaceOld,
                              [&](const std::string& complete) { KeepPermissions(target, complete); });
    }

    std::string path_;
    std::unique_ptr<Files> owned_;
    Files& files_;
};

}  // namespace

std::unique_ptr<Profile> MakeIniProfile(std::string path) {
    auto files = MakePosixFiles();
    Files& used = *files;
    return std::make_unique<IniProfile>(std::move(path), std::move(files), used);
}

std::unique_ptr<Profile> MakeIniProfile(std::string path, Files& files) {
    return std::make_unique<IniProfile>(std::move(path), nullptr, files);
}

}  // namespace kiv
