// The main window's state (layout, status text, menus, drawing objects) and the operation
// in progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/drawing.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menus.h"
#include "platform/ui/messages.h"

namespace kiv {

// Values of OperationMode: the operation in progress, set before a dialog is run and
// read by the dialog to choose its captions, buttons and behaviour.
inline constexpr std::int16_t ModeNone = 0;
inline constexpr std::int16_t ModeEdit = 1;
inline constexpr std::int16_t ModeDelete = 2;
inline constexpr std::int16_t ModeViewSaved = 3;
inline constexpr std::int16_t ModeAdd = 4;
inline constexpr std::int16_t ModeLogOn = 5;
inline constexpr std::int16_t ModeListWorkLog = 6;
inline constexpr std::int16_t ModeListComputerLog = 7;
inline constexpr std::int16_t ModeView = 8;
inline constexpr std::int16_t ModeToday = 9;

// The main window's class (its title is kKivCaption).
inline constexpr const char* kMainClassName = "kiv";

// The one timer: it keeps the date panels and the clock current.
inline constexpr unsigned kClockTimer = 1;
inline constexpr unsigned kClockTimerInterval = 15000;

// HelpFilePath lives in a buffer of this size, terminator included.
inline constexpr std::size_t kHelpPathBufferSize = 128;
// StatusText holds at most this many characters.
inline constexpr std::size_t kStatusTextMax = 80;

// The date and the time of day as OnTimer last compared them; all 0 before the first tick.
struct ShownDate {
    std::int16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
};
struct ShownTime {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
};

// What the layout is computed from: the font metrics measured at start-up, the four system
// metrics and which of the optional status lines are shown.
struct LayoutInputs {
    int fixedCharWidth = 0;
    int fixedCharHeight = 0;
    int systemCharWidth = 0;
    int systemCharHeight = 0;
    int borderWidth = 0;    // SM_CXBORDER
    int borderHeight = 0;   // SM_CYBORDER
    int captionHeight = 0;  // SM_CYCAPTION
    int menuHeight = 0;     // SM_CYMENU
    bool computerLine = false;
    bool workLine = false;
};

// The main window's layout in client pixels; a line that is not shown is (0, 0, 0, 0).
struct MainWindowLayout {
    int PanelWidth = 0;
    int PanelHeight = 0;
    int LineHeight = 0;
    int LineCount = 0;  // status lines shown, 1 to 3
    Rect MonthPanel;
    Rect TodayPanel;
    Rect ClockRect;
    Rect ComputerLine;
    Rect WorkLine;
    Rect StatusLine;
    int WindowWidth = 0;  // the outer size
    int WindowHeight = 0;
};

// The brush and pens of the three-dimensional look, and the drawing routines' switches.
struct DisplayObjects {
    BrushHandle PanelBrush;
    PenHandle BlackPen;
    PenHandle DarkGrayPen;
    PenHandle LightGrayPen;
    PenHandle WhitePen;
    bool RaisedBevel = true;
    bool GrowOutward = false;
    bool ChangeCallerRect = false;
    bool DoubleBevel = true;
};

struct AppState {
    std::int16_t OperationMode = ModeNone;
    // The record number chosen last in a list dialog (event, tickler or client); -1 for none.
    std::int32_t SelectedRecord = -1;

    std::uint32_t InstanceHandle = 0;
    // The program's own file, as the entry point found it (what GetModuleFileName gave).
    std::string ModuleFileName;
    WindowHandle MainWindow = kNoWindow;
    // Set once the start-up check got past the data files: from then on every way out of
    // the program runs the shut-down sequence.
    bool StartupChecked = false;
    std::string HelpFilePath;
    std::string StatusText;
    std::int16_t SystemDateChanged = 0;
    ShownDate LastShownDate;
    // The day's notification whose answer the window waits for; 0 for none.
    std::uint32_t AwaitedNotification = 0;
    // Today's check was asked for from outside the window; it runs once no dialog is open.
    bool CheckPending = false;
    ShownTime LastShownTime;

    // Measured once at start-up: the stock fixed-pitch font and the stock system font.
    int FixedCharWidth = 0;
    int FixedCharHeight = 0;
    int SystemCharWidth = 0;
    int SystemCharHeight = 0;
    MainWindowLayout Layout;

    // Both menu bars, loaded once; the window shows the one Task names.
    MenuHandle EventsMenu = kNoMenu;
    MenuHandle JobMenu = kNoMenu;

    DisplayObjects Drawing;
};

}  // namespace kiv
