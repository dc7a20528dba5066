// A profile kept in an INI file. A lookup takes the file afresh, as another program may
// have changed it, or (IniReads::Once) the text read at the first lookup; every write reads
// the file afresh, builds the new text in a temporary file beside the old one and renames
// it over the old one, so the file is always either the old or the new.
// Each write holds the lock file beside the profile from reading the old text to the
// rename, so that two copies of Kiv saving at once lose neither's keys.
#include "platform/files.h"
#include "platform/ini_text.h"
#include "platform/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The stem of a temporary file's name: "<profile>.<pid>.tmp", and CreateTemporary's
// ".XXXXXX" after it.
std::string TemporaryStem(const std::string& target) { return target + "." + std::to_string(getpid()) + ".tmp"; }

// The process id in a temporary file's name "<profile>.<pid>.tmp.XXXXXX" (or the older
// "<profile>.<pid>.tmp"); -1 for any other name.
long TemporaryOwner(std::string_view entry, std::string_view profileName) {
    constexpr std::string_view kSuffix = ".tmp";
    constexpr std::size_t kUniquePart = 7;  // ".XXXXXX"
    if (entry.size() > kUniquePart && entry.substr(entry.size() - kUniquePart, 1) == "." &&
        entry.substr(entry.size() - kUniquePart - kSuffix.size(), kSuffix.size()) == kSuffix)
        entry.remove_suffix(kUniquePart);
    if (entry.size() <= profileName.size() + 1 + kSuffix.size()) return -1;
    if (entry.substr(0, profileName.size()) != profileName || entry[profileName.size()] != '.') return -1;
    if (entry.substr(entry.size() - kSuffix.size()) != kSuffix) return -1;
    std::string_view digits = entry.substr(profileName.size() + 1,
                                           entry.size() - profileName.size() - 1 - kSuffix.size());
    if (digits.empty() || digits.size() > 9) return -1;
    long pid = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Removes the temporary files of writes that were killed before their rename: those of
// processes that no longer run. Called under the profile's lock, so no other copy of Kiv
// is writing one; a process that still runs keeps its file all the same.
void RemoveLeftoverTemporaries(Files& files, const std::string& target) {
    std::string folder = FolderOf(target);
    std::string profileName = NameOf(target);
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(listing)) {
        long owner = TemporaryOwner(entry->d_name, profileName);
        if (owner > 0 && owner != static_cast<long>(getpid()) && !ProcessRuns(owner))
            leftovers.push_back(entry->d_name);
    }
    closedir(listing);
    for (const std::string& name : leftovers) files.Remove(folder + "/" + name);
}

class IniProfile : public Profile {
public:
    IniProfile(std::string path, std::unique_ptr<Files> owned, Files& files, IniReads reads)
        : path_(std::move(path)), owned_(std::move(owned)), files_(files), reads_(reads) {}

    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t bufferSize) override {
        return IniGetString(Text(), section, key, defaultValue, bufferSize);
    }

    int GetInt(const std::string& section, const std::string& key, int defaultValue) override {
        return IniGetInt(Text(), section, key, defaultValue);
    }

    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        return WriteStrings(section, {{key, value}});
    }

    bool WriteStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys) override {
        for (const auto& [key, value] : keys) {
            if (!IniCanHold(section, key, value)) return false;
        }
        std::string target = ReplacedPath(path_);
        std::unique_ptr<FolderLock> lock = LockFileAt(target + ".lck");
        if (!lock) return false;
        if (!cleaned_) {
            RemoveLeftoverTemporaries(files_, target);
            cleaned_ = true;
        }
        FileText old = ReadWhole(files_, path_);
        // A file that is there but cannot be read is not overwritten: its lines would be lost.
        if (old.state == FileState::Unreadable) return false;
        std::string text = old.text;
        for (const auto& [key, value] : keys) text = IniWithValue(text, section, key, value);
        bool written = ReplaceWith(target, text);
        // What the file holds now: the text written, else the file as it was read.
        kept_ = written ? std::move(text) : std::move(old.text);
        return written;
    }

    void Reread() override { kept_.reset(); }

private:
    // The file's text; empty when it is missing or unreadable, so every key takes its default.
    const std::string& Text() {
        if (reads_ == IniReads::EveryLookup || !kept_) kept_ = ReadWhole(files_, path_).text;
        return *kept_;
    }

    bool ReplaceWith(const std::string& target, const std::string& text) {
        // The new file takes the old one's permissions (0600 for a new profile).
        return WriteWholeFile(files_, target, TemporaryStem(target), text.data(), text.size(),
                              WholeFileTarget::ReplaceOld);
    }

    std::string path_;
    std::unique_ptr<Files> owned_;
    Files& files_;
    IniReads reads_;
    std::optional<std::string> kept_;  // the text last read or written
    bool cleaned_ = false;             // leftovers are looked for once, at the first write
};

}  // namespace

std::unique_ptr<Profile> MakeIniProfile(std::string path, IniReads reads) {
    auto files = MakePosixFiles();
    Files& used = *files;
    return std::make_unique<IniProfile>(std::move(path), std::move(files), used, reads);
}

std::unique_ptr<Profile> MakeIniProfile(std::string path, Files& files, IniReads reads) {
    return std::make_unique<IniProfile>(std::move(path), nullptr, files, reads);
}

}  // namespace kiv
