// Menus: loaded from the menu resources (templates.h), attached to the main window, items
// checked, enabled and grayed by command number.
#pragma once

#include <cstdint>

namespace kiv {

// A loaded menu bar, 0 for none. A menu lives until the Ui ends; it keeps its marks while
// it is not attached.
using MenuHandle = std::uint32_t;
inline constexpr MenuHandle kNoMenu = 0;

// Items of a window's system menu (its control menu).
enum class SystemCommand { Restore, Move, Size, Minimize, Maximize, Close };

}  // namespace kiv
