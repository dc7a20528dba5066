/*
 * Puts one icon with a menu in the system tray and turns clicks on either into commands passed to
 * post_. ShowIcon rebuilds both from the setup each time, and RemoveIcon tears them down. The
 * signal handlers capture this, which is sound because the object owns both senders.
 */
#include "platform/qt/qt_tray.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "platform/qt/qt_text.h"

namespace kiv::qt {

QtTray::QtTray(Post post, IconOf iconOf) : post_(std::move(post)), iconOf_(std::move(iconOf)) {}

QtTray::~QtTray() { RemoveIcon(); }

bool QtTray::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool QtTray::ShowIcon(const TrayIconSetup& setup) {
    if (!Available()) return false;
    // RemoveIcon calls Forget, so Keep has to come after it.
    RemoveIcon();
    Keep(setup);
    icon_ = std::make_unique<QSystemTrayIcon>();
    if (QImage* picture = iconOf_(setup.iconName)) icon_->setIcon(QIcon(QPixmap::fromImage(*picture)));
    icon_->setToolTip(ToQt(setup.tooltip));
    menu_ = std::make_unique<QMenu>();
    for (const TrayMenuItem& item : setup.menu) {
        int command = item.command;
        WindowHandle window = setup.window;
        QObject::connect(menu_->addAction(ToQt(item.text)), &QAction::triggered,
                         [this, window, command] { post_(window, command); });
    }
    // QSystemTrayIcon does not take ownership of the menu, so menu_ keeps it alive.
    icon_->setContextMenu(menu_.get());
    WindowHandle window = setup.window;
    int click = setup.clickCommand;
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [this, window, click](QSystemTrayIcon::ActivationReason reason) {
                         // Other reasons, such as the right click that opens the menu, post
                         // nothing.
                         if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                             post_(window, click);
                     });
    icon_->show();
    return true;
}

void QtTray::SetTooltip(const std::string& tooltip) {
    KeepTooltip(tooltip);
    if (icon_) icon_->setToolTip(ToQt(tooltip));
}

void QtTray::RemoveIcon() {
    Forget();
    if (icon_) icon_->hide();
    icon_.reset();
    menu_.reset();
}

}  // namespace kiv::qt
