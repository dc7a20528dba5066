// The main window's state: layout, status text, menus.
#pragma once

namespace kiv {

struct AppState {
};

}  // namespace kiv
