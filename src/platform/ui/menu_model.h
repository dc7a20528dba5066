// A backend's live copy of its menus, as every backend keeps it: items (each with text,
// id, flags and the items of a pop-up) copied from a menu resource, found by command
// number, checked and grayed; and the state of a window's system menu.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/menus.h"
#include "platform/ui/templates.h"

namespace kiv {

// The backend's menu items copied from a template.
template <typename Item>
void CopyMenuItems(const std::vector<MenuItemTemplate>& from, std::vector<Item>& to) {
    for (const MenuItemTemplate& item : from) {
        Item& copy = to.emplace_back();
        copy.text = std::string(item.text);
        copy.id = item.id;
        copy.flags = item.flags;
        CopyMenuItems(item.items, copy.items);
    }
}

// The command item with the id, and in *path the pop-ups that lead to it.
template <typename Item>
Item* FindMenuItem(std::vector<Item>& items, int id, std::vector<Item*>* path = nullptr) {
    for (Item& item : items) {
        if (item.flags & MF_POPUP) {
            if (path) path->push_back(&item);
            if (Item* found = FindMenuItem(item.items, id, path)) return found;
            if (path) path->pop_back();
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// A menu item's MF_* flags with its check mark set or cleared, and with it grayed or not.
inline std::uint32_t MenuFlagsChecked(std::uint32_t flags, bool checked) {
    return checked ? flags | MF_CHECKED : flags & ~static_cast<std::uint32_t>(MF_CHECKED);
}
inline std::uint32_t MenuFlagsEnabled(std::uint32_t flags, bool enable) {
    return enable ? flags & ~static_cast<std::uint32_t>(MF_GRAYED) : flags | MF_GRAYED;
}

// The menus of one Ui by handle: each a copy of a menu resource (a Menu with `name` and
// `items`) that the program checks and grays.
template <typename Menu>
class MenuTable {
public:
    MenuHandle Load(const MenuTemplate& tmpl) {
        Menu& menu = menus_[next_];
        menu.name = std::string(tmpl.name);
        CopyMenuItems(tmpl.items, menu.items);
        return next_++;
    }
    // Null for none.
    Menu* Find(MenuHandle handle) {
        auto found = menus_.find(handle);
        return found == menus_.end() ? nullptr : &found->second;
    }
    // The command item with the id in the menu; null when there is no such menu or item.
    auto* Command(MenuHandle handle, int id) {
        Menu* menu = Find(handle);
        return menu ? FindMenuItem(menu->items, id) : nullptr;
    }
    // The command item checked or cleared, grayed or not; null when there is none.
    auto* Check(MenuHandle handle, int id, bool checked) {
        auto* item = Command(handle, id);
        if (item) item->flags = MenuFlagsChecked(item->flags, checked);
        return item;
    }
    auto* Enable(MenuHandle handle, int id, bool enable) {
        auto* item = Command(handle, id);
        if (item) item->flags = MenuFlagsEnabled(item->flags, enable);
        return item;
    }
    auto begin() { return menus_.begin(); }
    auto end() { return menus_.end(); }

private:
    std::map<MenuHandle, Menu> menus_;
    MenuHandle next_ = 1;
};

// What the program did to a window's system menu: commands deleted, commands grayed.
struct SystemMenuState {
    std::set<SystemCommand> deleted;
    std::set<SystemCommand> grayed;

    // False when it was deleted already.
    bool Delete(SystemCommand command) { return deleted.insert(command).second; }
    void Enable(SystemCommand command, bool enable) {
        if (enable) grayed.erase(command);
        else grayed.insert(command);
    }
    bool Deleted(SystemCommand command) const { return deleted.count(command) != 0; }
    bool Grayed(SystemCommand command) const { return grayed.count(command) != 0; }
};

}  // namespace kiv
