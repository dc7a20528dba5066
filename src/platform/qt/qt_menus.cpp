// The desktop backend's menus: a live copy of each menu resource, shown as a menu bar
// whose right-aligned items ("\b" and after) stand at the bar's right end.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui/menu_model.h"

namespace kiv::qt {
namespace {

// Strips a leading '\b', which marks right alignment and is no part of the label: "\bHelp" shows
// as "Help". The empty check comes first because front() must not be called on an empty string.
QString MenuText(const std::string& text) {
    std::string shown = !text.empty() && text.front() == '\b' ? text.substr(1) : text;
    return ToQt(shown);
}

}  // namespace

// The item's check mark and gray state on its action. Only a checked item shows a mark:
// an unchecked one is not checkable at all, so the style draws no empty box for it.
void QtUi::ApplyItem(const MenuItemModel& item) {
    QAction* action = ActionOf(item);
    if (!action) return;
    action->setEnabled(!(item.flags & MF_GRAYED));
    bool checked = item.flags & MF_CHECKED;
    action->setCheckable(checked);
    action->setChecked(checked);
}

QAction* QtUi::ActionOf(const MenuItemModel& item) const {
    auto found = actions_.find(&item);
    return found != actions_.end() ? found->second.data() : nullptr;
}

void QtUi::FillMenu(WindowHandle window, QMenu* menu, std::vector<MenuItemModel>& items) {
    for (MenuItemModel& item : items) {
        MenuItemModel* entry = &item;
        if (item.flags & MF_SEPARATOR) {
            actions_[&item] = menu->addSeparator();
            continue;
        }
        if (item.flags & MF_POPUP) {
            QMenu* popup = menu->addMenu(MenuText(item.text));
            actions_[&item] = popup->menuAction();
            FillMenu(window, popup, item.items);
        } else {
            actions_[&item] = menu->addAction(MenuText(item.text));
            QObject::connect(ActionOf(item), &QAction::triggered, ActionOf(item), [this, window, entry] {
                ApplyItem(*entry);
                PostMessage(window, WM_COMMAND, static_cast<WParam>(entry->id), 0);
            });
        }
        QObject::connect(ActionOf(item), &QAction::hovered, ActionOf(item),
                         [this, window, entry] { MenuSelect(window, entry->id, entry->flags); });
        ApplyItem(item);
    }
}

QMenuBar* QtUi::BuildMenuBar(WindowHandle window, MenuModel& menu) {
    auto* bar = new QMenuBar;
    bar->setNativeMenuBar(false);
    QMenuBar* right = nullptr;
    bool atRight = false;
    for (MenuItemModel& item : menu.items) {
        MenuItemModel* entry = &item;
        atRight = atRight || (item.flags & MF_HELP) || (!item.text.empty() && item.text.front() == '\b');
        QMenuBar* target = bar;
        if (atRight) {
            if (!right) {
                right = new QMenuBar(bar);
                right->setNativeMenuBar(false);
                bar->setCornerWidget(right, Qt::TopRightCorner);
            }
            target = right;
        }
        if (item.flags & MF_POPUP) {
            QMenu* popup = target->addMenu(MenuText(item.text));
            actions_[&item] = popup->menuAction();
            FillMenu(window, popup, item.items);
            QObject::connect(popup, &QMenu::aboutToHide, popup, [this, window] { MenuClosed(window); });
        } else {
            actions_[&item] = target->addAction(MenuText(item.text));
            QObject::connect(ActionOf(item), &QAction::triggered, ActionOf(item), [this, window, entry] {
                ApplyItem(*entry);
                MenuClosed(window);
                PostMessage(window, WM_COMMAND, static_cast<WParam>(entry->id), 0);
            });
        }
        QObject::connect(ActionOf(item), &QAction::hovered, ActionOf(item),
                         [this, window, entry] { MenuSelect(window, entry->id, entry->flags); });
        ApplyItem(item);
    }
    return bar;
}

// The old bar goes; the new one is built from the menu's items. The window keeps its outer
// size: a menu bar takes its height from the client area.
void QtUi::MenuAttached(WindowModel& model, MenuHandle before) {
    auto& window = static_cast<Window&>(model);
    if (before != kNoMenu) {
        if (window.main) window.main->SetMenuBar(nullptr);
        if (QMenuBar* old = bars_[before]) old->deleteLater();
        bars_.erase(before);
    }
    if (window.menu != kNoMenu && window.main) {
        QMenuBar* bar = BuildMenuBar(window.handle, *Menus().Find(window.menu));
        bars_[window.menu] = bar;
        bar->setEnabled(window.enabled);
        window.main->SetMenuBar(bar);
    }
    if (window.main) {
        Rect client = ClientOf(window);
        window.main->SetClientSize(QSize(client.Width(), client.Height()));
    }
}

void QtUi::MenuBarChanged(WindowModel& model) {
    auto& window = static_cast<Window&>(model);
    if (window.main && window.main->MenuBar()) window.main->MenuBar()->update();
}

// A pop-up is reported with id 0 and is told apart by MF_POPUP in the flags, which travel in the
// low 16 bits of the long parameter.
void QtUi::MenuSelect(WindowHandle window, int id, std::uint32_t flags) {
    SendMessage(window, WM_MENUSELECT, static_cast<WParam>((flags & MF_POPUP) ? 0 : id),
                MakeLong(static_cast<std::uint16_t>(flags), 0));
}

// Moving from one pop-up of the bar to the next closes one and opens the other: the
// program hears of the close only when no pop-up is open a moment later.
void QtUi::MenuClosed(WindowHandle window) {
    // A zero timer fires after the current event is done, by which time a neighbouring pop-up has
    // opened. With context_ as receiver, the call is dropped if that object is gone by then.
    QTimer::singleShot(0, context_.get(), [this, window] {
        if (QApplication::activePopupWidget()) return;
        SendMessage(window, WM_MENUSELECT, 0, MakeLong(kMenuClosed, 0));
    });
}

}  // namespace kiv::qt
