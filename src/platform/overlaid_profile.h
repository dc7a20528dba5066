// A profile with values laid over it: what a script's `desktop` steps change in the
// desktop profile while Kiv runs. Keys are (section, key) in lower case.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/profile.h"

namespace kiv {

using ProfileOverlay = std::map<std::pair<std::string, std::string>, std::string>;

// Sets the value of the key, whatever case its names are written in.
void SetOverlayValue(ProfileOverlay& overlay, const std::string& section, const std::string& key,
                     const std::string& value);

// Reads the overlay's value where it has one, else the base's; writes go to the base. The
// overlay is read as it is at each call and must outlive the profile.
std::unique_ptr<Profile> MakeOverlaidProfile(std::unique_ptr<Profile> base, const ProfileOverlay& overlay);

}  // namespace kiv
