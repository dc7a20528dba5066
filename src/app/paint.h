// The main window's painting: the month panel, today's panel with the clock, and the status
// lines, all in the light-gray three-dimensional look; and the drawing routines behind it.
#pragma once

#include <array>
#include <string>

#include "platform/ui/drawing.h"
#include "platform/ui/geometry.h"
#include "platform/ui/messages.h"

namespace kiv {

struct Program;

inline constexpr Colour kLightGray = Rgb(192, 192, 192);
inline constexpr Colour kDarkGray = Rgb(128, 128, 128);
inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kBlack = Rgb(0, 0, 0);

// The brush and the four pens, and the drawing routines' switches.
void CreateDisplayObjects(Program& kiv);
void DeleteDisplayObjects(Program& kiv);

// WM_PAINT.
LResult PaintMainWindow(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);

// The drawing routines. None changes the caller's rectangle; each restores what it selected.
void DrawBevel(Program& kiv, DeviceContext& dc, const Rect& rect);
void DrawRaisedPanel(Program& kiv, DeviceContext& dc, const Rect& rect);
void DrawGroovePanel(Program& kiv, DeviceContext& dc, const Rect& rect);
void FillPanel(Program& kiv, DeviceContext& dc, const Rect& rect);
// length -1: the whole text.
void DrawPanelText(Program& kiv, DeviceContext& dc, const std::string& text, int length, const Rect& rect,
                   unsigned format, bool fill);
void LineWithPen(DeviceContext& dc, int x, int y, PenHandle pen);

// What the panels show, as plain text.
// The six week rows of the month: 42 cells of three characters from the first row's Sunday.
std::array<std::string, 6> MonthWeekRows(int firstWeekday, int monthLength);
// The days from today to 1 January of the next year, today counted.
int DaysLeftInYear(int day, int month, bool leapYear);
// The clock: 24-hour " HHMM " or 12-hour " H:MM AM ".
std::string FormatClock(int hour, int minute, int timeFormat, char timeSeparator);

}  // namespace kiv
