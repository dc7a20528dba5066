// Dialogs and a menu made for the platform layer's own tests on both backends: small, with
// the features the layer must get right (shared ids, owner-drawn cells, "&&" and access
// keys, list boxes, fields that filter what is typed, a modeless dialog).
#pragma once

#include <vector>

#include "platform/ui/resources.h"

namespace kiv::testing {

// Keeps small tables of dialogs, menus and icons and serves them by name through the
// ResourceLookup that TestResources fills. Each table is a local static, built on first use and
// kept until the program ends, so the pointers handed out stay valid between calls. A search runs
// from the front, returns the first entry whose name ResourceNameEquals accepts, and gives nullptr
// when none fits.
inline const std::vector<DialogTemplate>& TestDialogs() {
    // Ids may repeat within a dialog, and tests depend on it: DLG_SHARED has 210 on both a group
    // box and a button, and DLG_CELLS has 2 on both a cell and the default button. Code that looks
    // a control up by id alone therefore meets two candidates. DLG_FIELDS puts a plain, an
    // upper-case and a number field side by side.
    static const std::vector<DialogTemplate> dialogs = {
        {"DLG_TEST",
         "Test",
         10,
         10,
         160,
         120,
         DS_CAPTION | DS_MODALFRAME | DS_SYSMENU,
         "",
         0,
         {{100, ControlKind::LeftText, "Name && Co", 4, 4, 60, 8},
          {101, ControlKind::Edit, "", 70, 4, 60, 12, CF_TABSTOP | CF_BORDER},
          {201, ControlKind::RadioButton, "&First", 4, 20, 60, 12, CF_GROUP | CF_TABSTOP},
          {202, ControlKind::RadioButton, "Second", 4, 34, 60, 12},
          {203, ControlKind::CheckBox, "&Check", 4, 48, 60, 12, CF_GROUP | CF_TABSTOP},
          {302, ControlKind::ListBox, "", 70, 20, 80, 60, CF_GROUP | CF_TABSTOP | CF_NOTIFY | CF_VSCROLL},
          {1, ControlKind::DefPushButton, "OK", 20, 100, 40, 14, CF_GROUP | CF_TABSTOP},
          {2, ControlKind::PushButton, "Cancel", 80, 100, 40, 14, CF_TABSTOP}}},
        {"DLG_SHARED",
         "Event",
         10,
         10,
         160,
         100,
         DS_CAPTION | DS_MODALFRAME | DS_SYSMODAL,
         "",
         0,
         {{210, ControlKind::GroupBox, "Notice", 4, 4, 150, 30},
          {204, ControlKind::CentredText, "", 8, 14, 140, 10},
          {220, ControlKind::PushButton, "Delete Only", 4, 80, 48, 14, CF_TABSTOP},
          {210, ControlKind::PushButton, "Delete && Save", 56, 80, 48, 14, CF_TABSTOP},
          {221, ControlKind::DefPushButton, "Don't Delete", 108, 80, 48, 14, CF_TABSTOP}}},
        {"DLG_CELLS",
         "Cells",
         10,
         10,
         100,
         60,
         DS_CAPTION | DS_MODALFRAME,
         "",
         0,
         {{0, ControlKind::OwnerDraw, "", 2, 2, 24, 23},
          {1, ControlKind::OwnerDraw, "", 26, 2, 24, 23},
          {2, ControlKind::OwnerDraw, "", 50, 2, 24, 23},
          {2, ControlKind::DefPushButton, "Quit", 10, 40, 40, 14, CF_GROUP | CF_TABSTOP},
          {42, ControlKind::PushButton, "Last Month", 52, 40, 40, 14, CF_TABSTOP}}},
        {"DLG_FIELDS",
         "Fields",
         10,
         10,
         120,
         60,
         DS_CAPTION | DS_MODALFRAME,
         "",
         0,
         {{101, ControlKind::Edit, "", 4, 4, 100, 12, CF_TABSTOP | CF_BORDER | CF_GROUP},
          {102, ControlKind::Edit, "", 4, 20, 100, 12, CF_TABSTOP | CF_BORDER | CF_UPPERCASE},
          {103, ControlKind::Edit, "", 4, 36, 100, 12, CF_TABSTOP | CF_BORDER | CF_NUMBER},
          {302, ControlKind::ListBox, "", 4, 50, 100, 8, CF_SORT}}},
        {"DLG_PRINTING",
         "",
         40,
         40,
         120,
         60,
         DS_CAPTION | DS_MODALFRAME | DS_SYSMENU,
         "",
         0,
         {{101, ControlKind::CentredText, "Printing", 0, 8, 120, 8},
          {3, ControlKind::CentredText, "", 0, 20, 120, 8},
          {2, ControlKind::DefPushButton, "Cancel", 40, 40, 40, 14, CF_TABSTOP}}},
    };
    return dialogs;
}

// Items nest through their last member: a popup has id 0 and lists its children there, while a
// command has its own id and an empty list. "Date" is a popup inside a popup, and the last two
// entries are commands placed directly on the bar. Items 16 and 17 start out checked and grayed.
inline const std::vector<MenuTemplate>& TestMenus() {
    static const std::vector<MenuTemplate> menus = {
        {"TESTMENU",
         {{"&File", 0, MF_POPUP, {{"&Open...", 1, MF_NONE, {}}, {"", 0, MF_SEPARATOR, {}}, {"&Close", 99, MF_NONE, {}}}},
          {"&Options",
           0,
           MF_POPUP,
           {{"Date", 0, MF_POPUP, {{"&List By Date", 16, MF_CHECKED, {}}, {"&Sort By Date", 60, MF_NONE, {}}}},
            {"Gray", 17, MF_GRAYED, {}}}},
          {"\b&Help!", 98, MF_HELP, {}},
          {"&Job!", 39, MF_HELP, {}}}},
    };
    return menus;
}

// Both icons point to the same four bytes. The array is static, so its address outlives the call,
// and sizeof sees the array itself and gives 4 rather than the size of a pointer.
inline const IconResource* TestIcon(std::string_view name) {
    static const unsigned char png[] = {0x89, 'P', 'N', 'G'};
    static const std::vector<IconResource> icons = {{"BIRTHDAY", png, sizeof png}, {"PROG_ICON", png, sizeof png}};
    // The loop variable has to be a reference: its address is returned, and the address of a copy
    // would dangle.
    for (const IconResource& icon : icons)
        if (ResourceNameEquals(icon.name, name)) return &icon;
    return nullptr;
}

inline ResourceLookup TestResources() {
    ResourceLookup lookup;
    // The return type is written out because the two return statements differ, a pointer in one
    // and nullptr in the other, and the compiler could not deduce a common type. The lambda
    // captures nothing and reaches the table through TestDialogs.
    lookup.findDialog = [](std::string_view name) -> const DialogTemplate* {
        for (const DialogTemplate& d : TestDialogs())
            if (ResourceNameEquals(d.name, name)) return &d;
        return nullptr;
    };
    // Goes through TestMenus in the same way and finds whole menus only; an item such as "Date" is
    // not found by name.
    lookup.findMenu = [](std::string_view name) -> const MenuTemplate* {
        for (const MenuTemplate& m : TestMenus())
            if (ResourceNameEquals(m.name, name)) return &m;
        return nullptr;
    };
    // TestIcon is a plain function that already takes a name and returns a pointer or nullptr, so
    // it needs no lambda around it.
    lookup.findIcon = TestIcon;
    // Each call returns a new lookup, but all of them search the same static tables, so a name
    // gives the same pointer through any of them.
    return lookup;
}

}  // namespace kiv::testing
