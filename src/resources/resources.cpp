/*
 * Merges the separate resource tables into one pointer list per kind and answers name lookups by a
 * linear scan of that list. The All functions build their list on the first call and keep it in a
 * function-local static. The Find functions go through them, so no set-up call is needed, and
 * KivResources bundles those lookups for a UI backend.
 */
#include "resources/resources.h"

#include <initializer_list>

#include "resources/resource_tables.h"

namespace kiv {

namespace {

// Folds only a to z, whatever the locale; other bytes are compared as they are.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Resource names match without regard to case: the code asks for "dlg_about" and the
// template of the about box is DLG_ABOUT.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

// The first match in list order wins, so a later resource whose name differs only in case is never
// returned.
template <typename T>
const T* FindByName(const std::vector<const T*>& all, std::string_view name) {
    for (const T* resource : all) {
        if (SameName(resource->name, name)) return resource;
    }
    return nullptr;
}

// Keeps addresses of the tables' own elements, so a table must neither grow nor go away while the
// result is in use.
template <typename T>
std::vector<const T*> PointersTo(std::initializer_list<const std::vector<T>*> tables) {
    std::vector<const T*> all;
    for (const std::vector<T>* table : tables) {
        for (const T& resource : *table) all.push_back(&resource);
    }
    return all;
}

}  // namespace

const std::vector<const DialogTemplate*>& AllDialogTemplates() {
    // A new dialog table must be added to this list, or its templates are not found by name.
    static const std::vector<const DialogTemplate*> all = PointersTo<DialogTemplate>({
        &SettingsDialogTemplates(),
        &EventDialogTemplates(),
        &EventEntryDialogTemplates(),
        &CalendarDialogTemplates(),
        &TicklerDialogTemplates(),
        &TimeLogDialogTemplates(),
        &PrintDialogTemplates(),
        &CommonDialogTemplates(),
    });
    return all;
}

const DialogTemplate* FindDialogTemplate(std::string_view name) {
    return FindByName(AllDialogTemplates(), name);
}

const std::vector<const MenuTemplate*>& AllMenuTemplates() {
    static const std::vector<const MenuTemplate*> all = PointersTo<MenuTemplate>({&MenuTemplates()});
    return all;
}

const MenuTemplate* FindMenuTemplate(std::string_view name) {
    return FindByName(AllMenuTemplates(), name);
}

const std::vector<const IconResource*>& AllIcons() {
    static const std::vector<const IconResource*> all = PointersTo<IconResource>({&EmbeddedIcons()});
    return all;
}

const IconResource* FindIcon(std::string_view name) { return FindByName(AllIcons(), name); }

ResourceLookup KivResources() { return ResourceLookup{FindDialogTemplate, FindMenuTemplate, FindIcon}; }

}  // namespace kiv
