// The month calendar DLG_MONTH: 42 owner-drawn day cells with the day numbers of the
// month, today in brackets, weekend days in red and the icon of each day's most important
// event; "Last Month" and "Next Month"; and the day list of a marked day (DLG_MULTIDATES).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "store/calendar.h"
#include "store/event_record.h"

namespace kiv {

struct Program;
class DeviceContext;

// Control ids of DLG_MONTH: the cells are 0..41, row by row from Sunday.
inline constexpr int kDayCellCount = 42;
inline constexpr int kCalendarQuit = 2;  // shared with cell 2
inline constexpr int kCalendarLastMonth = 42;
inline constexpr int kCalendarNextMonth = 43;

inline constexpr int kEmptyCellWeekday = 7;  // the weekday of a cell outside the month

struct DayCell {
    int day = 0;  // 0: outside the month
    bool today = false;
    int weekday = kEmptyCellWeekday;  // 0 Sunday .. 6 Saturday
    std::int16_t priority = 0;        // the highest priority among the day's events
    std::uint16_t category = 0;       // the category of the event of that priority
};

struct MonthGrid {
    std::array<DayCell, kDayCellCount> cells{};
};

// "September 1993"; "Out Of Range 1993" for a month outside 1..12.
std::string CalendarCaption(int month, int year);

// Puts days 1..length into the cells from firstWeekday on, marking today's day when the
// grid shows today's month and year.
void PlaceMonthDays(MonthGrid& grid, int firstWeekday, int length, int month, int year, const Date& today);

// The days of the month laid out from the weekday of its 1st, as the calendar arithmetic
// places them (a month outside 1..12 gets 5 days, a year outside 1850..2080 the layout of
// the nearest), with today marked.
MonthGrid LayOutMonth(Program& kiv, int month, int year, const Date& today);

// An event marks the cell of its day when it falls in the month shown (its month and year
// equal to those shown, or 0) and its priority beats the cell's: so each day carries the
// highest priority, and of equal ones the event met first.
void MarkEvent(MonthGrid& grid, const EventRecord& event, int month, int year);

// The icon a cell shows: the category's, NOTEPAD for a code without one; empty for none.
std::string_view DayCellIcon(const DayCell& cell);
// The day number as the cell writes it: "5", "[5]" for today, "" outside the month.
std::string DayCellText(const DayCell& cell);
// What the cell shows, in words, as its text (for screen readers): "5 January, Medical/Dental",
// "20 December, today, no event"; "no day" outside the month.
std::string DayCellName(const DayCell& cell, int month);

// Where a cell of the given size draws an icon of the given size, its day number lying in
// dayText (cell coordinates), as it is drawn unpressed (pressed, one pixel down and right):
// centred a little left and well below the middle when the icon fits there inside the
// cell's bevel clear of the number; otherwise scaled down to the room below the number.
Rect DayCellIconPlace(Size cell, const Rect& dayText, Size icon);

// The month shown after "Next Month" (step +1) or "Last Month" (step -1).
struct ShownMonth {
    long month;
    long year;
};
ShownMonth StepMonth(ShownMonth shown, int step);

// Flags of DrawButtonBevel.
enum BevelFlags : unsigned {
    BevelOutline = 1u << 0,
    BevelSelected = 1u << 1,
    BevelPressed = 1u << 2,
};
// Draws a button's outline and bevel of the given width inside the rectangle.
void DrawButtonBevel(Program& kiv, DeviceContext& dc, int left, int top, int right, int bottom, unsigned flags,
                     int width);

// Show Event Calendar, once the month and year are in CalendarMonthText and
// CalendarYearText: opens the calendar again after each "Last Month" and "Next Month"
// until "Quit". Returns at once when a first-level dialog is open already.
void MonthCalendarDialog(Program& kiv, WindowHandle owner);
// The day list of the day in CalendarDayText of the month in CalendarMonthText.
int DayEventsDialog(Program& kiv, WindowHandle owner);

// What one DLG_MONTH keeps while it is open.
struct MonthCalendarState {
    MonthGrid grid;
    int focusedCell = -1;  // the cell that received the focus last, until it is pressed
    bool stepped = false;  // closed by "Last Month" or "Next Month"
};

// The dialog procedures.
bool MONTHPROC(Program& kiv, MonthCalendarState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);
bool CALENDARLISTPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
