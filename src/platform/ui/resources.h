// Where a backend finds the dialog templates, menus and icons it builds windows from. Kiv's
// own live in src/resources/; the layer's tests and the demo program bring their own.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ui/templates.h"

namespace kiv {

// Each lookup matches the name without regard to case ("dlg_about" finds DLG_ABOUT) and
// returns nullptr when there is no such resource. The returned data must outlive the Ui.
struct ResourceLookup {
    std::function<const DialogTemplate*(std::string_view name)> findDialog;
    std::function<const MenuTemplate*(std::string_view name)> findMenu;
    std::function<const IconResource*(std::string_view name)> findIcon;

    // The resource by name; nullptr also when the lookup is not given.
    const DialogTemplate* Dialog(std::string_view name) const { return findDialog ? findDialog(name) : nullptr; }
    const MenuTemplate* Menu(std::string_view name) const { return findMenu ? findMenu(name) : nullptr; }
    const IconResource* Icon(std::string_view name) const { return findIcon ? findIcon(name) : nullptr; }
};

// True when the two names are equal without regard to the case of ASCII letters.
bool ResourceNameEquals(std::string_view a, std::string_view b);

}  // namespace kiv
