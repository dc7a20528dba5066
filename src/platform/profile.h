// Profiles: INI files of sections and keys, read and written as the old desktop's
// private profiles were (case-blind names, other lines kept, CRLF or LF).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kiv {

class Files;

class Profile {
public:
    virtual ~Profile() = default;
    // The key's value with surrounding blanks dropped, or the default when missing;
    // cut to bufferSize - 1 characters, as a caller's buffer of that size would hold.
    virtual std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                  std::size_t bufferSize) = 0;
    // The key's value read as a decimal number, as atol reads it (so an empty or
    // non-numeric value gives 0), or the default when the key is missing.
    virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) = 0;
    // Writes the key, creating the file and section when missing. False when it failed.
    virtual bool WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
    // Writes every key of the list into the section at once: the file gains all of them
    // or, when this fails, none. This default writes them one by one.
    virtual bool WriteStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys);
    // Lets the next lookup read the file afresh, in a profile that keeps what it read; a
    // profile that reads at every lookup has nothing to do.
    virtual void Reread() {}
};

// When an INI profile reads its file: at every lookup (another program may change the
// desktop's at any time), or at the first lookup, then again only after a Reread. A write
// of its own always takes the file afresh, under its lock, and leaves what it wrote as
// what is read.
enum class IniReads { EveryLookup, Once };

// The private profile kiv.ini: KIV_INI when set, else $XDG_CONFIG_HOME/kiv/kiv.ini.
std::string PrivateProfilePath();
// A profile kept in the INI file at path; writes replace the file in one step.
std::unique_ptr<Profile> MakeIniProfile(std::string path, IniReads reads = IniReads::EveryLookup);
// The same on the given Files (a test passes a FaultyFiles to make writes fail); the
// path is handed to them as it is.
std::unique_ptr<Profile> MakeIniProfile(std::string path, Files& files, IniReads reads = IniReads::EveryLookup);
// The desktop profile: KIV_DESKTOP's file when set, else [intl] from the LC_TIME locale.
std::unique_ptr<Profile> MakeDesktopProfile();

}  // namespace kiv
