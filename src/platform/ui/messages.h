// Messages: their numbers, their parameters, and the procedures that receive them.
//
// A window procedure is called with the window, the message number, a 16-bit word parameter
// and a long parameter, and returns a 32-bit result. A dialog procedure is called the same
// way and returns true for a message it handled. The long parameter holds 32-bit values;
// for WM_DRAWITEM it carries the address of a DrawItem that is valid during the call only
// (read it with DrawItemOf), which is why it is as wide as a pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

namespace kiv {

// A window, dialog or control of the program, 0 for none. The backend hands out handles.
using WindowHandle = std::uint32_t;
inline constexpr WindowHandle kNoWindow = 0;
// SendMessage and PostMessage to kBroadcastWindow reach every top-level window, dialogs
// included, in the order they were created.
inline constexpr WindowHandle kBroadcastWindow = 0xFFFF;

using Msg = std::uint32_t;
using WParam = std::uint16_t;
using LParam = std::intptr_t;
using LResult = std::int32_t;

// Message numbers. Kiv's own numbering; only their names follow the old desktop's.
enum : Msg {
    WM_NULL = 0,
    WM_CREATE = 1,           // sent inside CreateWindow, before it returns
    WM_DESTROY = 2,          // sent inside DestroyWindow
    WM_SIZE = 3,             // wParam: SIZE_*; lParam: MakeLong(client width, client height)
    WM_PAINT = 4,            // the window has a region to repaint: BeginPaint, draw, end
    WM_CLOSE = 5,            // the user asked to close the window (default: DestroyWindow)
    WM_QUERYENDSESSION = 6,  // the desktop asks to end the session: 1 agrees, 0 refuses
    WM_TIMECHANGE = 7,       // the system time was changed
    WM_WININICHANGE = 8,     // the desktop settings (regional formats, printer) changed
    WM_TIMER = 9,            // wParam: the timer's number
    WM_COMMAND = 10,         // wParam: command number or control id; lParam: MakeCommandParam
    WM_MENUSELECT = 11,      // wParam: item's command number; lParam: MakeLong(MF_* flags, 0)
    WM_INITDIALOG = 12,      // a dialog opens; lParam: the DialogBox init parameter
    WM_DRAWITEM = 13,        // an owner-drawn control is to be drawn; lParam: DrawItem*
    WM_ENDSESSION = 14,      // wParam: 1 when the session really ends after WM_QUERYENDSESSION
    WM_SHOWWINDOW = 15,      // wParam: 1 shown, 0 hidden
    WM_KEYDOWN = 16,         // a dialog key (VK_*) in wParam; lParam: the index of the control with the focus
    WM_USER = 0x0400,        // the program's own messages from here on
};

// The keys a dialog procedure is offered in WM_KEYDOWN before the dialog manager acts on
// them. A procedure that returns true took the key: the dialog manager does nothing more.
enum : WParam {
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
};

// WM_SIZE size types.
enum : WParam { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// Notification codes in WM_COMMAND (the high word of lParam).
enum : std::uint16_t {
    BN_CLICKED = 0,       // a button was clicked (by mouse, Space, Enter or an access key)
    LBN_SELCHANGE = 1,    // the user changed a list box's selection (never the program)
    LBN_DBLCLK = 2,       // the user double-clicked a list box line
    EN_CHANGE = 0x0300,   // the user changed an edit field's text
    MN_COMMAND = 0xFFFE,  // not sent: a menu command comes with lParam 0 (no control, code 0)
};

constexpr LParam MakeLong(std::uint16_t low, std::uint16_t high) {
    return static_cast<LParam>((static_cast<std::uint32_t>(high) << 16) | low);
}
constexpr std::uint16_t LowWord(LParam value) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
}
constexpr std::uint16_t HighWord(LParam value) {
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(value) >> 16) & 0xFFFF);
}

// WM_COMMAND's long parameter: the index in the dialog template of the control the command
// came from (-1 when none: a posted command, a menu, Escape in a dialog without a push
// button 2) and the notification code. Two controls may share an id (DLG_SHOWDATE's group
// box and button 210; DLG_MONTH's day cell 2 and "Quit"): the index tells them apart.
// A list box's LBN_SELCHANGE also says whether the keyboard moved the selection (the
// arrows) or the mouse did: a procedure may act at once on a click and wait for Enter or a
// double-click after a keyboard move.
inline constexpr std::uint16_t kCommandByKeyboard = 0x8000;
constexpr LParam MakeCommandParam(int controlIndex, std::uint16_t notifyCode, bool byKeyboard = false) {
    return MakeLong(static_cast<std::uint16_t>(((controlIndex + 1) & 0x7FFF) | (byKeyboard ? kCommandByKeyboard : 0)),
                    notifyCode);
}
// A command posted with lParam 0 has no control (-1).
constexpr int CommandControlIndex(LParam lParam) { return static_cast<int>(LowWord(lParam) & 0x7FFF) - 1; }
constexpr std::uint16_t CommandNotifyCode(LParam lParam) { return HighWord(lParam); }
constexpr bool CommandByKeyboard(LParam lParam) { return (LowWord(lParam) & kCommandByKeyboard) != 0; }
// A list box's command that acts on its line where the lines are to be browsed: a click
// or a double-click, not a selection the arrows moved.
constexpr bool ActsOnLine(LParam lParam) {
    std::uint16_t code = CommandNotifyCode(lParam);
    return (code == LBN_SELCHANGE && !CommandByKeyboard(lParam)) || code == LBN_DBLCLK;
}

// WM_MENUSELECT: the low word of lParam holds MF_* flags of the highlighted item (menus.h);
// kMenuClosed when the menu closes. wParam is the command number, 0 for pop-ups and separators.
inline constexpr std::uint16_t kMenuClosed = 0xFFFF;

using WindowProc = std::function<LResult(WindowHandle window, Msg message, WParam wParam, LParam lParam)>;
using DialogProc = std::function<bool(WindowHandle dialog, Msg message, WParam wParam, LParam lParam)>;

// A row of a window procedure's message table: the message and its handler. Context is what
// the handlers work on (Kiv's program object). A row with message WM_NULL (0) ends the table
// and stands for every other message.
template <typename Context>
struct MessageRow {
    Msg message;
    LResult (*handler)(Context& context, WindowHandle window, Msg message, WParam wParam, LParam lParam);
};

// Walks the table from the top as a window procedure does and calls the first row whose
// message matches, or the end row. Returns 0 when nothing matched and there is no end row.
template <typename Context>
LResult DispatchMessageTable(std::type_identity_t<std::span<const MessageRow<Context>>> table, Context& context,
                             WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    for (const MessageRow<Context>& row : table) {
        if (row.message == message || row.message == WM_NULL)
            return row.handler(context, window, message, wParam, lParam);
    }
    return 0;
}

}  // namespace kiv
