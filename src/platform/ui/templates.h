// Dialog templates and menus as data. The resources (src/resources/) hold Kiv's own; the
// backends build real dialogs and menus from them and know nothing of any one dialog.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kiv {

enum class ControlKind {
    LeftText,     // static text, left-aligned
    CentredText,  // static text, centred
    RightText,    // static text, right-aligned
    GroupBox,
    PushButton,
    DefPushButton,  // the default push button: Enter presses it
    RadioButton,    // never automatic: only the dialog procedure sets marks
    CheckBox,       // never automatic
    Edit,
    ListBox,
    Icon,       // static icon; text names the icon resource
    OwnerDraw,  // an owner-drawn button: the dialog procedure draws it
};

// Control flags, combined with |.
enum ControlFlag : std::uint32_t {
    CF_NONE = 0,
    CF_TABSTOP = 1u << 0,
    CF_GROUP = 1u << 1,  // starts a group of controls (arrow keys move within it)
    CF_DISABLED = 1u << 2,
    CF_HIDDEN = 1u << 3,
    CF_BORDER = 1u << 4,
    CF_VSCROLL = 1u << 5,    // list box with a vertical scroll bar
    CF_SORT = 1u << 6,       // list box keeps its lines sorted
    CF_FIXEDFONT = 1u << 7,  // list box lines in the fixed-pitch system font
    CF_NOTIFY = 1u << 8,     // list box tells its dialog of selection changes and double clicks
    CF_AUTOHSCROLL = 1u << 9,
    CF_UPPERCASE = 1u << 10,   // edit field turns letters to upper case
    CF_NUMBER = 1u << 11,      // edit field takes digits only
    CF_NOWORDWRAP = 1u << 12,  // static text kept on one line and cut at the control's edge
};

// Positions and sizes are in dialog units (x: a quarter of the dialog font's average
// character width, y: an eighth of its height).
struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::LeftText;
    std::string_view text;  // Windows-1252; "&&" shows one "&", a single "&" marks the access key
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t flags = CF_NONE;
};

enum DialogStyle : std::uint32_t {
    DS_NONE = 0,
    DS_CAPTION = 1u << 0,  // has a title bar with the caption
    DS_MODALFRAME = 1u << 1,
    DS_SYSMODAL = 1u << 2,  // stays above every other window until answered
    DS_SYSMENU = 1u << 3,
    DS_BORDER = 1u << 4,  // a plain frame without caption (the notify box)
};

struct DialogTemplate {
    std::string_view name;  // DLG_...
    std::string_view caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t style = DS_CAPTION | DS_MODALFRAME | DS_SYSMENU;
    std::string_view fontFace;  // empty: the system font
    int fontPoints = 0;
    std::vector<ControlTemplate> controls;
};

enum MenuFlag : std::uint32_t {
    MF_NONE = 0,
    MF_CHECKED = 1u << 0,
    MF_GRAYED = 1u << 1,
    MF_SEPARATOR = 1u << 2,
    MF_POPUP = 1u << 3,
    MF_HELP = 1u << 4,  // stands at the right end of the bar (text begins with "\b")
};

struct MenuItemTemplate {
    std::string_view text;  // Windows-1252, with "&" access keys and "\t" before a shortcut
    int id = 0;             // the command number; 0 for pop-ups and separators
    std::uint32_t flags = MF_NONE;
    std::vector<MenuItemTemplate> items;  // the pop-up's items
};

struct MenuTemplate {
    std::string_view name;  // AMENU, JOBMENU
    std::vector<MenuItemTemplate> items;
};

// An icon resource: a 32 x 32 picture, kept as PNG bytes.
struct IconResource {
    std::string_view name;
    const unsigned char* png = nullptr;
    std::size_t size = 0;
};

}  // namespace kiv
