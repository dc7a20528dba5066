// The options and the desktop's regional formats.
#pragma once

namespace kiv {

struct SettingsState {
};

}  // namespace kiv
