// The desktop as Kiv's windows and dialogs see it: windows and messages, timers, dialogs
// made from templates and their controls, menus, message boxes, the beep, cursors, drawing,
// the printer and help. The WindowManager (window_manager.h) implements it once; two backends
// drive it (ui_driver.h): the script backend (src/platform/script, headless: follows a script
// and writes a transcript) and the desktop backend on Qt (src/platform/qt). Code above
// src/platform/ sees only this interface; docs/platform-ui.md explains the model at length.
//
// The model in brief:
// - Handles. Windows, dialogs, menus and drawing objects are small numbers the backend hands
//   out; 0 is none. Controls are named by their dialog and a ControlRef (id, and the
//   template index when ids are shared). All text is Windows-1252.
// - Messages. A window procedure gets (window, message, wParam, lParam) and returns a
//   32-bit result (messages.h); Kiv's main window looks messages up in a MessageRow table.
//   SendMessage calls the procedure at once and returns its result; PostMessage queues the
//   message, which is handled after the current handler has returned, by whichever message
//   loop runs next (the main loop, a modal dialog's, a message box's or a print job's pump).
// - Dialogs. DialogBox runs a modal dialog in a nested loop and returns the value given to
//   EndDialog; the owner is disabled meanwhile, and every other window (the main window
//   above all) keeps receiving its timer, paint and settings messages. The procedure gets
//   WM_INITDIALOG (return true and the first tab-stop control gets the focus), WM_COMMAND
//   with the control's id in wParam and its template index and notification code in lParam
//   (MakeCommandParam; index -1 for posted commands), WM_DRAWITEM for owner-drawn buttons and
//   whatever the program posts to it. Enter sends the id of the default push button, Escape
//   sends IDCANCEL (2) from the push button with id 2, if the dialog has one. Buttons are
//   never automatic: a click changes no mark; the procedure sets every mark itself. A list
//   box notifies LBN_SELCHANGE only for the user's changes.
// - Runners. RunGuardedDialog (dialogs.h) is a dialog runner: it holds one of the program's
//   five guard slots while its dialog is open and returns at once when the slot is taken.
// - Ownership. The Ui owns every window, dialog, control and menu; procedures are copied in
//   and live as long as their window. Device contexts belong to the caller (releasing one
//   ends the paint); drawing objects the caller creates are the caller's to delete.
// - Backends. MakeUiFromEnvironment (backend.h) picks one by KIV_UI, given the program's
//   clock: the script backend moves a FakeClock on `wait` steps and fires due timers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/system_date.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/drawing.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menus.h"
#include "platform/ui/messages.h"
#include "platform/ui/printer.h"
#include "platform/ui/templates.h"
#include "platform/ui/tray.h"

namespace kiv {

class Profile;

enum class MbIcon { None, Information, Exclamation, Question, Stop };
enum class MbButtons { Ok, OkCancel, YesNo, RetryCancel };
// Answers carry the old desktop's button numbers.
enum MbAnswer : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

enum class CursorKind { Arrow, Hourglass };

// Window styles, combined with |.
enum WindowStyle : std::uint32_t {
    WS_OVERLAPPED = 0,
    WS_BORDER = 1u << 0,
    WS_CAPTION = 1u << 1,
    WS_SYSMENU = 1u << 2,
    WS_THICKFRAME = 1u << 3,
    WS_MINIMIZEBOX = 1u << 4,
    WS_MAXIMIZEBOX = 1u << 5,
    WS_CLIPCHILDREN = 1u << 6,
    WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};

// Class styles (informational for the backends: every window is repainted whole anyway).
enum ClassStyle : std::uint32_t {
    CS_NONE = 0,
    CS_VREDRAW = 1u << 0,
    CS_HREDRAW = 1u << 1,
    CS_PARENTDC = 1u << 2,
};

struct WindowClass {
    std::string name;
    WindowProc proc;
    std::string iconName;  // icon resource of the window and of its minimized state
    CursorKind cursor = CursorKind::Arrow;
    SysColour background = SysColour::Window;
    std::uint32_t style = CS_NONE;
};

enum class ShowCommand {
    Hide,             // SW_HIDE
    Show,             // SW_SHOW: shown at its size and activated
    ShowNormal,       // SW_SHOWNORMAL: restored and shown
    ShowMinNoActive,  // SW_SHOWMINNOACTIVE: minimized (an icon), not activated
    Minimize,         // SW_MINIMIZE
    Restore,          // SW_RESTORE
};

// What a window looks like to the user now.
enum class ShowState { Hidden, Normal, Minimized };

enum class SystemMetric {
    CxBorder,   // SM_CXBORDER: width of a window border
    CyBorder,   // SM_CYBORDER
    CyCaption,  // SM_CYCAPTION: height of a title bar
    CyMenu,     // SM_CYMENU: height of a one-line menu bar
    CxIcon,     // SM_CXICON
    CyIcon,     // SM_CYICON
    CxScreen,   // SM_CXSCREEN
    CyScreen,   // SM_CYSCREEN
};

enum class HelpCommand { Index, Quit };

class Ui {
public:
    virtual ~Ui() = default;

    // ---- Message boxes, beep, cursor -------------------------------------------------
    // Text and caption are Windows-1252. defaultButton is 1 for the first button, 2 for the
    // second. A system-modal box stays above every window until answered. The box runs its
    // own loop: other windows keep their timer and paint messages meanwhile.
    virtual int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                           MbButtons buttons, int defaultButton = 1, bool systemModal = false) = 0;
    virtual void Beep() = 0;
    virtual void SetCursor(CursorKind cursor) = 0;

    // ---- Windows ----------------------------------------------------------------------
    // False when a class of that name is registered already.
    virtual bool RegisterClass(const WindowClass& windowClass) = 0;
    // Creates a top-level window of the class, hidden. WM_CREATE is sent inside this call;
    // when the procedure returns -1 for it the window is destroyed and 0 returned. The size
    // is the outer size; owner may be kNoWindow.
    virtual WindowHandle CreateWindow(const std::string& className, const std::string& title, std::uint32_t style,
                                      int x, int y, int cx, int cy, WindowHandle owner = kNoWindow) = 0;
    // Sends WM_DESTROY, then the window is gone. False for no such window.
    virtual bool DestroyWindow(WindowHandle window) = 0;
    virtual bool IsWindow(WindowHandle window) = 0;
    // Returns whether the window was visible before. A change between minimized and normal
    // sends WM_SIZE; showing makes the whole client area need repainting.
    virtual bool ShowWindow(WindowHandle window, ShowCommand command) = 0;
    virtual ShowState GetShowState(WindowHandle window) = 0;
    // Sends WM_PAINT at once when the window is visible and has a region to repaint.
    virtual void UpdateWindow(WindowHandle window) = 0;
    // Adds the rectangle (client coordinates; nullptr: the whole client area) to the region
    // to repaint; WM_PAINT follows when no other message waits. erase: the background is
    // filled with the class background before the paint.
    virtual void InvalidateRect(WindowHandle window, const Rect* rect, bool erase) = 0;
    // Sets the outer size, keeping the position and the stacking order (SetWindowPos with
    // SWP_NOMOVE | SWP_NOZORDER). The client area is then cx - 2 SM_CXBORDER wide and
    // cy - SM_CYCAPTION - SM_CYMENU (with a menu) - 2 SM_CYBORDER high. The user cannot
    // change the size of a window whose size the program sets. Sends WM_SIZE on a change.
    virtual bool SetWindowSize(WindowHandle window, int cx, int cy) = 0;
    virtual Rect GetWindowRect(WindowHandle window) = 0;  // on the screen
    virtual Rect GetClientRect(WindowHandle window) = 0;  // left and top are 0
    // A window's title, a dialog's caption.
    virtual void SetWindowText(WindowHandle window, const std::string& text) = 0;
    virtual std::string GetWindowText(WindowHandle window) = 0;
    // Returns whether the window was disabled before. A disabled window takes no input.
    virtual bool EnableWindow(WindowHandle window, bool enable) = 0;
    virtual bool IsWindowEnabled(WindowHandle window) = 0;
    virtual int GetSystemMetrics(SystemMetric metric) = 0;
    virtual Colour GetSysColor(SysColour colour) = 0;
    // The default handling of a message: WM_CLOSE destroys the window, WM_PAINT paints
    // nothing, WM_QUERYENDSESSION agrees (1); everything else gives 0.
    virtual LResult DefWindowProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) = 0;

    // ---- Messages and the loop --------------------------------------------------------
    // Calls the window's (or dialog's) procedure at once and returns its result; a dialog
    // procedure's true is 1. kBroadcastWindow: every top-level window, result 0.
    virtual LResult SendMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) = 0;
    // Queues the message; it is handled after the current handler returns. False for no
    // such window.
    virtual bool PostMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) = 0;
    // Asks the message loop to end with the exit code, once the messages queued before are
    // handled.
    virtual void PostQuitMessage(int exitCode) = 0;
    // The main message loop: handles messages (and the user's input) until the quit request
    // and returns its exit code.
    virtual int RunMessageLoop() = 0;
    // Handles one waiting message (or a piece of the user's input) without waiting; false
    // when nothing was waiting. Messages for a modeless dialog go to that dialog.
    virtual bool PeekAndDispatchMessage() = 0;

    // ---- Timers -----------------------------------------------------------------------
    // WM_TIMER with wParam id every interval; setting a running timer again restarts it.
    // False when the desktop refuses another timer.
    virtual bool SetTimer(WindowHandle window, unsigned id, unsigned intervalMs) = 0;
    virtual bool KillTimer(WindowHandle window, unsigned id) = 0;

    // ---- Dialogs ----------------------------------------------------------------------
    // Runs the dialog made from the template (found without regard to case) modally: the
    // procedure gets WM_INITDIALOG with initParam, and the call returns the value given to
    // EndDialog. kDialogFailed when the template does not exist. owner may be kNoWindow.
    virtual int DialogBox(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam = 0) = 0;
    // A modeless dialog: made, opened (WM_INITDIALOG) and shown; it runs in whatever loop
    // runs until DestroyWindow. 0 when it cannot be made.
    virtual WindowHandle CreateDialog(std::string_view templateName, WindowHandle owner, DialogProc proc,
                                      LParam initParam = 0) = 0;
    // Ends a modal dialog with the result once the current message has been handled
    // (also from WM_INITDIALOG: the dialog is then never shown).
    virtual bool EndDialog(WindowHandle dialog, int result) = 0;
    // The template of a dialog's control by its position; nullptr for none. Lets a
    // procedure tell controls that share an id apart.
    virtual const ControlTemplate* GetControlTemplate(WindowHandle dialog, int controlIndex) = 0;

    // ---- Controls of a dialog ---------------------------------------------------------
    // Any control's text (a button's label, a static's text, an edit field's contents).
    virtual void SetDlgItemText(WindowHandle dialog, ControlRef control, const std::string& text) = 0;
    // At most maxChars characters of the control's text.
    virtual std::string GetDlgItemText(WindowHandle dialog, ControlRef control, std::size_t maxChars) = 0;
    // Sets or clears the mark of a radio button or check box.
    virtual void CheckDlgButton(WindowHandle dialog, ControlRef control, bool checked) = 0;
    virtual bool IsDlgButtonChecked(WindowHandle dialog, ControlRef control) = 0;
    virtual void EnableDlgItem(WindowHandle dialog, ControlRef control, bool enable) = 0;
    virtual bool IsDlgItemEnabled(WindowHandle dialog, ControlRef control) = 0;
    virtual void ShowDlgItem(WindowHandle dialog, ControlRef control, bool show) = 0;
    virtual void SetDlgItemFocus(WindowHandle dialog, ControlRef control) = 0;
    // An edit field takes at most maxChars characters from the user (EM_LIMITTEXT); text
    // the program sets is not cut.
    virtual void LimitDlgItemText(WindowHandle dialog, ControlRef control, int maxChars) = 0;
    // The font of a control (Kiv gives its list boxes the stock fixed-pitch font).
    virtual void SetDlgItemFont(WindowHandle dialog, ControlRef control, FontHandle font) = 0;
    // Redrawing off holds the control's look back while it changes; on shows it again.
    virtual void SetDlgItemRedraw(WindowHandle dialog, ControlRef control, bool redraw) = 0;
    // An owner-drawn control is asked to draw itself again (ODA_DRAWENTIRE).
    virtual void InvalidateDlgItem(WindowHandle dialog, ControlRef control) = 0;

    // ---- List boxes -------------------------------------------------------------------
    // Lines keep the order added unless the list box sorts (CF_SORT). Adding beyond the
    // list box's capacity gives LB_ERRSPACE. No call here notifies the dialog.
    // Adds at the end (or in order, when sorted); the new line's index, or LB_ERRSPACE.
    virtual int ListAddString(WindowHandle dialog, ControlRef list, const std::string& text) = 0;
    // Inserts before line index (-1: at the end); the new line's index, LB_ERR or LB_ERRSPACE.
    virtual int ListInsertString(WindowHandle dialog, ControlRef list, int index, const std::string& text) = 0;
    // The number of lines left, or LB_ERR for no such line. The selection is cleared when
    // the selected line is deleted.
    virtual int ListDeleteString(WindowHandle dialog, ControlRef list, int index) = 0;
    virtual int ListGetCount(WindowHandle dialog, ControlRef list) = 0;
    // The line's text, empty for no such line.
    virtual std::string ListGetText(WindowHandle dialog, ControlRef list, int index) = 0;
    // A number kept with each line (0 until set). Set: LB_ERR for no such line.
    virtual int ListSetItemData(WindowHandle dialog, ControlRef list, int index, std::int32_t data) = 0;
    virtual std::int32_t ListGetItemData(WindowHandle dialog, ControlRef list, int index) = 0;
    // The selected line, or LB_ERR when none is.
    virtual int ListGetCurSel(WindowHandle dialog, ControlRef list) = 0;
    // Selects the line (-1: none) without notifying; LB_ERR for no such line.
    virtual int ListSetCurSel(WindowHandle dialog, ControlRef list, int index) = 0;
    virtual void ListResetContent(WindowHandle dialog, ControlRef list) = 0;

    // ---- Menus ------------------------------------------------------------------------
    // A live copy of the menu resource, with the template's marks; kNoMenu when missing.
    virtual MenuHandle LoadMenu(std::string_view name) = 0;
    // Attaches the menu bar to the window (kNoMenu: none); the menu keeps its marks.
    virtual bool SetMenu(WindowHandle window, MenuHandle menu) = 0;
    virtual MenuHandle GetMenu(WindowHandle window) = 0;
    virtual void DrawMenuBar(WindowHandle window) = 0;
    // By command number, anywhere in the menu's pop-ups; false when there is no such item.
    virtual bool CheckMenuItem(MenuHandle menu, int id, bool checked) = 0;
    // enable false grays the item: it is shown but cannot be chosen.
    virtual bool EnableMenuItem(MenuHandle menu, int id, bool enable) = 0;
    virtual bool DeleteSystemMenuItem(WindowHandle window, SystemCommand command) = 0;
    virtual bool EnableSystemMenuItem(WindowHandle window, SystemCommand command, bool enable) = 0;

    // ---- Drawing ----------------------------------------------------------------------
    // The paint context for WM_PAINT: it clips to the region to repaint, which it reports
    // in invalid, and releasing it validates the window (EndPaint).
    virtual std::unique_ptr<DeviceContext> BeginPaint(WindowHandle window, Rect* invalid = nullptr) = 0;
    // A context for measuring (and drawing outside a paint); released with the object.
    virtual std::unique_ptr<DeviceContext> GetDC(WindowHandle window) = 0;
    virtual PenHandle GetStockPen(StockPen pen) = 0;
    virtual BrushHandle GetStockBrush(StockBrush brush) = 0;
    virtual FontHandle GetStockFont(StockFont font) = 0;
    virtual PenHandle CreatePen(PenStyle style, int width, Colour colour) = 0;
    virtual BrushHandle CreateSolidBrush(Colour colour) = 0;
    // A font by height in pixels (character cell), weight (FW_*) and face; a face the
    // desktop lacks gets a stand-in of the same kind. 0 when it cannot be made.
    virtual FontHandle CreateFont(int height, int weight, const std::string& face) = 0;
    // Deleting a stock object or an object that is selected does nothing and gives false.
    virtual bool DeletePen(PenHandle pen) = 0;
    virtual bool DeleteBrush(BrushHandle brush) = 0;
    virtual bool DeleteFont(FontHandle font) = 0;

    // ---- Screen readers -----------------------------------------------------------------
    // What an area of the window's client shows, in words ("Tuesday, 14 September 1993"):
    // screen readers read it in place of the texts painted inside it. Naming the area again
    // replaces its words.
    virtual void NameArea(WindowHandle /*window*/, const Rect& /*area*/, const std::string& /*words*/) {}

    // ---- Printer ----------------------------------------------------------------------
    // A context for a print job on the printer (driver, device name, port), as the desktop
    // profile's [windows] device "NAME,driver,port" names it; nullptr when there is none.
    // Its default font is fixed-pitch; GetDeviceCaps(VertRes) is the printable height.
    virtual std::unique_ptr<PrinterContext> CreatePrinterDC(const std::string& driver, const std::string& device,
                                                            const std::string& port) = 0;

    // ---- Help -------------------------------------------------------------------------
    // Index: shows the help file's index. Quit: the program is done with the file. False
    // when the help system could not do it (it has told the user itself).
    virtual bool WinHelp(WindowHandle window, const std::string& helpFile, HelpCommand command) = 0;

    // ---- Setting the system date --------------------------------------------------------
    // Hands the request to the service that sets the date. A scripted run stands between
    // the two: it writes each request and its answer into the transcript, and a `setdate
    // refuse` step answers in the service's place.
    virtual DateAnswer SetSystemDate(SystemDate& service, int year, int month, int day, const WhileWaiting& whileWaiting) {
        return service.SetDate(year, month, day, whileWaiting);
    }

    // ---- The desktop and the end of the program ----------------------------------------
    // The desktop's tray; null when the backend has none.
    virtual Tray* GetTray() { return nullptr; }
    // The desktop profile ([intl] date and time formats, [windows] device) this backend
    // stands on.
    virtual std::unique_ptr<Profile> OpenDesktopProfile() = 0;
    // The program is about to end with the exit code; returns the code the process ends
    // with (the script backend: 70 when the script stopped or steps are left).
    virtual int EndProgram(int exitCode) = 0;
};

// Whether the control with the focus, as WM_KEYDOWN's lParam names it, has the id.
inline bool KeyFocusHasId(Ui& ui, WindowHandle dialog, LParam focusIndex, int id) {
    const ControlTemplate* focused = ui.GetControlTemplate(dialog, static_cast<int>(focusIndex));
    return focused && focused->id == id;
}

// WM_KEYDOWN: Enter, with the focus in the list box and a line of it selected.
inline bool EnterOnSelectedLine(Ui& ui, WindowHandle dialog, WParam key, LParam focusIndex, int listId) {
    return key == VK_RETURN && KeyFocusHasId(ui, dialog, focusIndex, listId) && ui.ListGetCurSel(dialog, listId) >= 0;
}

}  // namespace kiv
