// The tray on the desktop backend: Qt's system tray icon, which speaks StatusNotifierItem
// where the session bus has a watcher and the X tray protocol where an X tray host runs.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/ui/tray.h"

class QMenu;
class QSystemTrayIcon;

namespace kiv::qt {

class QtTray : public Tray {
public:
    // post sends a command to a window (as a posted WM_COMMAND); iconOf finds an icon
    // resource's picture.
    using Post = std::function<void(WindowHandle window, int command)>;
    using IconOf = std::function<QImage*(std::string_view name)>;

    QtTray(Post post, IconOf iconOf);
    ~QtTray() override;

    bool Available() override;
    bool ShowIcon(const TrayIconSetup& setup) override;
    void SetTooltip(const std::string& tooltip) override;
    void RemoveIcon() override;

private:
    Post post_;
    IconOf iconOf_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
};

}  // namespace kiv::qt
