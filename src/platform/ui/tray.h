// The desktop's tray (a StatusNotifierItem host, else the X tray): an icon that stands for
// a window which is not shown, with a tooltip, a click and a small menu. Each choice is
// posted to the window as WM_COMMAND with its command number, as a menu item's would be.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/messages.h"

namespace kiv {

struct TrayMenuItem {
    int command = 0;
    std::string text;  // Windows-1252; "&" marks the access key
};

struct TrayIconSetup {
    WindowHandle window = kNoWindow;  // where the choices go
    std::string iconName;             // an icon resource (PROG_ICON)
    std::string tooltip;              // Windows-1252
    int clickCommand = 0;             // posted when the icon is clicked
    std::vector<TrayMenuItem> menu;
};

class Tray {
public:
    virtual ~Tray() = default;
    // Whether the desktop has a tray now.
    virtual bool Available() = 0;
    // Puts the icon into the tray (or changes it); false when there is no tray.
    virtual bool ShowIcon(const TrayIconSetup& setup) = 0;
    virtual void SetTooltip(const std::string& tooltip) = 0;
    virtual void RemoveIcon() = 0;
    // The icon as shown last; null while none is.
    const TrayIconSetup* Shown() const { return shown_ ? &setup_ : nullptr; }

protected:
    void Keep(const TrayIconSetup& setup) {
        setup_ = setup;
        shown_ = true;
    }
    void KeepTooltip(const std::string& tooltip) { setup_.tooltip = tooltip; }
    void Forget() { shown_ = false; }

private:
    TrayIconSetup setup_;
    bool shown_ = false;
};

}  // namespace kiv
