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

MenuHandle QtUi::LoadMenu(std::string_view name) {
    const MenuTemplate* tmpl = options_.resources.Menu(name);
    if (!tmpl) return kNoMenu;
    return menus_.Load(*tmpl);
}

// The item's check mark and gray state on its action. Only a checked item shows a mark:
// an unchecked one is not checkable at all, so the style draws no empty box for it.
void QtUi::ApplyItem(const MenuItem& item) {
    // Before a bar has been built from the menu an item has no action. Its flags stay in the item,
    // and FillMenu or BuildMenuBar applies them once the action is made.
    if (!item.action) return;
    item.action->setEnabled(!(item.flags & MF_GRAYED));
    bool checked = item.flags & MF_CHECKED;
    item.action->setCheckable(checked);
    item.action->setChecked(checked);
}

// Calls itself for nested pop-ups. The handlers keep the address of each MenuItem, so the items
// vectors must not grow, shrink or move while the bar built from them is in use.
void QtUi::FillMenu(WindowHandle window, QMenu* menu, std::vector<MenuItem>& items) {
    for (MenuItem& item : items) {
        MenuItem* entry = &item;
        if (item.flags & MF_SEPARATOR) {
            item.action = menu->addSeparator();
            continue;
        }
        if (item.flags & MF_POPUP) {
            QMenu* popup = menu->addMenu(MenuText(item.text));
            item.action = popup->menuAction();
            FillMenu(window, popup, item.items);
        } else {
            item.action = menu->addAction(MenuText(item.text));
            QObject::connect(item.action, &QAction::triggered, item.action, [this, window, entry] {
                // Qt has already toggled a checkable action when triggered arrives. Applying the
                // item's flags again undoes that, so the mark changes through CheckMenuItem and
                // not by the click itself.
                ApplyItem(*entry);
                PostMessage(window, WM_COMMAND, static_cast<WParam>(entry->id), 0);
            });
        }
        QObject::connect(item.action, &QAction::hovered, item.action,
                         [this, window, entry] { MenuSelect(window, entry->id, entry->flags); });
        ApplyItem(item);
    }
}

// Items go to the left bar until the first with MF_HELP or a leading '\b'; that one and those
// after it go to the right bar. With "File", "\bHelp", "Info", File stands left, Help and Info
// right. The bar is returned without a parent, and SetMenu hands it to the main window.
QMenuBar* QtUi::BuildMenuBar(WindowHandle window, Menu& menu) {
    auto* bar = new QMenuBar;
    // Keeps the bar inside the window on desktops that would otherwise move it to a global menu
    // bar.
    bar->setNativeMenuBar(false);
    QMenuBar* right = nullptr;
    bool atRight = false;
    for (MenuItem& item : menu.items) {
        MenuItem* entry = &item;
        atRight = atRight || (item.flags & MF_HELP) || (!item.text.empty() && item.text.front() == '\b');
        QMenuBar* target = bar;
        if (atRight) {
            if (!right) {
                // Made on the first right-aligned item, and as a child of the main bar, so it is
                // destroyed along with it.
                right = new QMenuBar(bar);
                right->setNativeMenuBar(false);
                bar->setCornerWidget(right, Qt::TopRightCorner);
            }
            target = right;
        }
        if (item.flags & MF_POPUP) {
            QMenu* popup = target->addMenu(MenuText(item.text));
            item.action = popup->menuAction();
            FillMenu(window, popup, item.items);
            // Connected for the bar's own pop-ups and not in FillMenu, so closing a nested pop-up
            // is not reported as the menu closing.
            QObject::connect(popup, &QMenu::aboutToHide, popup, [this, window] { MenuClosed(window); });
        } else {
            item.action = target->addAction(MenuText(item.text));
            QObject::connect(item.action, &QAction::triggered, item.action, [this, window, entry] {
                ApplyItem(*entry);
                // No pop-up hides when an item directly on the bar is chosen, so the close notice
                // has to be started here.
                MenuClosed(window);
                PostMessage(window, WM_COMMAND, static_cast<WParam>(entry->id), 0);
            });
        }
        QObject::connect(item.action, &QAction::hovered, item.action,
                         [this, window, entry] { MenuSelect(window, entry->id, entry->flags); });
        ApplyItem(item);
    }
    return bar;
}

// kNoMenu takes the menu away. Setting the menu the window already has succeeds without rebuilding
// the bar.
bool QtUi::SetMenu(WindowHandle handle, MenuHandle menu) {
    Window* window = Find(handle);
    if (!window || (menu != kNoMenu && !menus_.Find(menu))) return false;
    if (window->menu == menu) return true;
    if (window->menu != kNoMenu) {
        Menu& old = *menus_.Find(window->menu);
        if (window->main) window->main->SetMenuBar(nullptr);
        // Deletion waits for the event loop, since this call may come from a handler of one of the
        // old bar's own actions.
        if (old.bar) old.bar->deleteLater();
        old.bar = nullptr;
    }
    window->menu = menu;
    if (menu != kNoMenu && window->main) {
        Menu& attached = *menus_.Find(menu);
        attached.bar = BuildMenuBar(handle, attached);
        // A new bar starts out enabled, so one attached to a disabled window has to take over that
        // state.
        attached.bar->setEnabled(window->enabled);
        window->main->SetMenuBar(attached.bar);
    }
    // The window keeps its outer size: a menu bar takes its height from the client area.
    if (window->main) {
        Rect client = ClientOf(*window);
        window->main->SetClientSize(QSize(client.Width(), client.Height()));
    }
    return true;
}

MenuHandle QtUi::GetMenu(WindowHandle handle) {
    Window* window = Find(handle);
    return window ? window->menu : kNoMenu;
}

void QtUi::DrawMenuBar(WindowHandle handle) {
    Window* window = Find(handle);
    if (window && window->main && window->main->MenuBar()) window->main->MenuBar()->update();
}

// The result tells whether the menu has such an item, not whether it was checked before.
bool QtUi::CheckMenuItem(MenuHandle menu, int id, bool checked) {
    MenuItem* item = menus_.Check(menu, id, checked);
    if (item) ApplyItem(*item);
    return item != nullptr;
}

bool QtUi::EnableMenuItem(MenuHandle menu, int id, bool enable) {
    MenuItem* item = menus_.Enable(menu, id, enable);
    if (item) ApplyItem(*item);
    return item != nullptr;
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

bool QtUi::DeleteSystemMenuItem(WindowHandle handle, SystemCommand command) {
    Window* window = Find(handle);
    if (!window) return false;
    bool inserted = window->systemMenu.Delete(command);
    // The window flags are applied whatever Delete returned, so the frame follows the system
    // menu's present state.
    ApplyWindowFlags(*window);
    return inserted;
}

// Succeeds whenever the window exists, and unlike deletion leaves the window flags as they are.
bool QtUi::EnableSystemMenuItem(WindowHandle handle, SystemCommand command, bool enable) {
    Window* window = Find(handle);
    if (!window) return false;
    window->systemMenu.Enable(command, enable);
    return true;
}

}  // namespace kiv::qt
