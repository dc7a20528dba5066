// The script backend's menus as plain data, and the window's system menu.
#include "platform/script/script_ui.h"
#include "platform/ui/menu_model.h"

namespace kiv::script {

// ---- Menus -------------------------------------------------------------------------------

MenuHandle ScriptUi::LoadMenu(std::string_view name) {
    const MenuTemplate* tmpl = options_.resources.Menu(name);
    if (!tmpl) return kNoMenu;
    return menus_.Load(*tmpl);
}

bool ScriptUi::SetMenu(WindowHandle handle, MenuHandle menu) {
    Window* window = Find(handle);
    // kNoMenu is accepted and takes the menu off the window. A menu handle that is not found is
    // refused and the old menu stays.
    if (!window || (menu != kNoMenu && !menus_.Find(menu))) return false;
    window->menu = menu;
    return true;
}

MenuHandle ScriptUi::GetMenu(WindowHandle handle) {
    Window* window = Find(handle);
    return window ? window->menu : kNoMenu;
}

// Nothing is drawn for a menu bar: the menu is data that the script reads directly.
void ScriptUi::DrawMenuBar(WindowHandle) {}

bool ScriptUi::CheckMenuItem(MenuHandle menu, int id, bool checked) {
    // The result tells whether an item came back from the menu table, not whether it was checked
    // before.
    return menus_.Check(menu, id, checked) != nullptr;
}

bool ScriptUi::EnableMenuItem(MenuHandle menu, int id, bool enable) {
    return menus_.Enable(menu, id, enable) != nullptr;
}

bool ScriptUi::DeleteSystemMenuItem(WindowHandle handle, SystemCommand command) {
    Window* window = Find(handle);
    if (!window) return false;
    return window->systemMenu.Delete(command);
}

bool ScriptUi::EnableSystemMenuItem(WindowHandle handle, SystemCommand command, bool enable) {
    Window* window = Find(handle);
    if (!window) return false;
    // Unlike the deletion above, this returns true whenever the window exists, whatever the system
    // menu made of the command.
    window->systemMenu.Enable(command, enable);
    return true;
}

}  // namespace kiv::script
