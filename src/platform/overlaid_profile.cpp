/*
 * Puts a map of values in front of another profile. A lookup lowers the section and key, searches
 * the map and asks the base profile only when nothing is found there; SetOverlayValue lowers its
 * names the same way, which is what makes the two meet. Writes and rereads pass straight to the
 * base.
 */
#include "platform/overlaid_profile.h"

#include <cctype>
#include <cstdlib>

namespace kiv {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class OverlaidProfile : public Profile {
public:
    OverlaidProfile(std::unique_ptr<Profile> base, const ProfileOverlay& values)
        : base_(std::move(base)), values_(values) {}

    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t bufferSize) override {
        auto found = values_.find({Lower(section), Lower(key)});
        if (found == values_.end()) return base_->GetString(section, key, defaultValue, bufferSize);
        // One place is kept for the terminating zero: with bufferSize 4, "abcdef" gives "abc".
        return bufferSize == 0 ? "" : found->second.substr(0, bufferSize - 1);
    }
    int GetInt(const std::string& section, const std::string& key, int defaultValue) override {
        auto found = values_.find({Lower(section), Lower(key)});
        if (found == values_.end()) return base_->GetInt(section, key, defaultValue);
        return found->second.empty() ? defaultValue : std::atoi(found->second.c_str());
    }
    // The overlay is left as it is, so a key it holds still reads as the overlay's value after the
    // write.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        return base_->WriteString(section, key, value);
    }
    bool WriteStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys) override {
        return base_->WriteStrings(section, keys);
    }
    void Reread() override { base_->Reread(); }

private:
    std::unique_ptr<Profile> base_;
    const ProfileOverlay& values_;
};

}  // namespace

void SetOverlayValue(ProfileOverlay& overlay, const std::string& section, const std::string& key,
                     const std::string& value) {
    overlay[{Lower(section), Lower(key)}] = value;
}

std::unique_ptr<Profile> MakeOverlaidProfile(std::unique_ptr<Profile> base, const ProfileOverlay& overlay) {
    return std::make_unique<OverlaidProfile>(std::move(base), overlay);
}

}  // namespace kiv
