/*
 * Draws the whole main window from shared state: the rectangles of the layout, the date and time
 * last shown, the status text and the log states. PaintMainWindow draws the status lines in the
 * System font, then the two panels and the clock in the fixed one. Each panel is laid down filled
 * and bevelled before its texts go on top, and the calendar, day and status areas are also named
 * in words through NameArea. The brush and pens live in kiv.app.Drawing between
 * CreateDisplayObjects and DeleteDisplayObjects; without the brush nothing is drawn.
 */
#include "app/paint.h"

#include <algorithm>
#include <cstdio>

#include "app/menu_help.h"
#include "app/program.h"
#include "events/event_format.h"
#include "platform/ui/ui.h"
#include "store/calendar.h"
#include "timelog/timelog_commands.h"

namespace kiv {

namespace {

constexpr unsigned kCentred = DT_CENTER | DT_SINGLELINE;
// DT_LEFT is zero, so a single line without another alignment flag starts at the left.
constexpr unsigned kLeft = DT_SINGLELINE;

// Index 0 is Sunday, the same count that FirstWeekdayOfMonth's result is used with below.
constexpr const char* kWeekdayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The month's name is read from the clock at the moment of painting.
std::string MonthNameNow(Program& kiv) {
    std::string name;
    TodayMonthName(kiv, name);
    return name;
}

// The buffer cuts a text after 63 characters; the clock, day and year texts made here stay far
// below that.
std::string Printf(const char* format, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

Rect Inset(const Rect& r, int by) { return InflateRect(r, -by, -by); }

// What lies inside a panel's bevels: two for a raised panel, the outer and the sunken one
// for the groove.
Rect RaisedInterior(const Rect& panel) { return Inset(panel, 3); }
// Counted from the edge, the outline takes pixel 0, the raised bevel 1 and the sunken one 3, so
// the groove's inside starts at 4. A raised panel has its bevels at 1 and 2 and starts at 3. These
// numbers must follow the insets in DrawGroovePanel and DrawRaisedPanel.
Rect GrooveInterior(const Rect& panel) { return Inset(panel, 4); }

// A text whose box reaches into its panel's bevels (the help line's box covers the
// groove's lower edge, a status line's the raised bottom edge, the month title the right
// edge) has its box filled only up to them, so that the bevels stay whole.
void DrawTextInPanel(Program& kiv, DeviceContext& dc, const std::string& text, int length, const Rect& box,
                     unsigned format, const Rect& interior) {
    FillPanel(kiv, dc, IntersectRect(box, interior));
    DrawPanelText(kiv, dc, text, length, box, format, false);
}

// The label and its divider on the left of a status line; x is the divider.
void DrawLabelledLine(Program& kiv, DeviceContext& dc, const Rect& r, int x) {
    const DisplayObjects& d = kiv.app.Drawing;
    DrawRaisedPanel(kiv, dc, r);
    // One line in three pieces, each going on where the last ended: light gray across the top
    // bevels, dark gray down the middle, black through the bottom bevels to the outline.
    dc.MoveTo(x, r.top + 1);
    LineWithPen(dc, x, r.top + 3, d.LightGrayPen);
    LineWithPen(dc, x, r.bottom - 3, d.DarkGrayPen);
    LineWithPen(dc, x, r.bottom, d.BlackPen);
}

void PaintHelpLine(Program& kiv, DeviceContext& dc) {
    DrawGroovePanel(kiv, dc, kiv.app.Layout.StatusLine);
    DrawTextInPanel(kiv, dc, kiv.app.StatusText, -1, StatusTextRect(kiv), kLeft | DT_NOCLIP,
                    GrooveInterior(kiv.app.Layout.StatusLine));
}

// The room of a status line's label: eight characters of the interface font, or more when
// "Computer" is wider in it, so that the label keeps clear of the bevel and the divider.
int StatusLabelWidth(Program& kiv, DeviceContext& dc) {
    // The text is measured in the font selected in dc, so the System font must be selected before.
    // With an average width of 7 and "Computer" 64 wide, the larger of 56 and 64 gives 64.
    return std::max(8 * kiv.app.SystemCharWidth, dc.GetTextExtent("Computer").cx);
}

void PaintComputerLine(Program& kiv, DeviceContext& dc, WindowHandle window) {
    const Rect& r = kiv.app.Layout.ComputerLine;
    int label = StatusLabelWidth(kiv, dc);
    // With r.left 0 and a label width of 64 the divider stands at 74; the label's box runs from 10
    // to 66 and the state's box starts at 75.
    int x = r.left + label + 10;
    DrawLabelledLine(kiv, dc, r, x);
    DrawTextInPanel(kiv, dc, "Computer", 8, Rect{r.left + 10, r.top + 6, r.left + label + 2, r.bottom - 2},
                    kCentred | DT_NOCLIP, RaisedInterior(r));
    // A ComputerState other than 1 reads as logged off.
    std::string state = kiv.timelog.ComputerState == 1 ? "Logged On" : "Logged Off";
    if (kiv.settings.Options.AutoComputerLogoff != 0) state += " (Auto)";
    DrawTextInPanel(kiv, dc, state, -1, Rect{x + 1, r.top + 6, r.right - 3, r.bottom - 2}, kCentred, RaisedInterior(r));
    kiv.ui().NameArea(window, r, "Computer: " + state);
}

void PaintWorkLine(Program& kiv, DeviceContext& dc, WindowHandle window) {
    const Rect& r = kiv.app.Layout.WorkLine;
    int label = StatusLabelWidth(kiv, dc);
    int x = r.left + label + 10;
    DrawLabelledLine(kiv, dc, r, x);
    DrawTextInPanel(kiv, dc, "Work", 4, Rect{r.left + 4, r.top + 6, r.left + label + 1, r.bottom - 2},
                    kCentred | DT_NOCLIP, RaisedInterior(r));
    std::string client = LoggedOnClientName(kiv);
    if (kiv.settings.Options.AutoClientLogoff != 0) client += " (Auto)";
    DrawTextInPanel(kiv, dc, client, -1, Rect{x + 1, r.top + 6, r.right - 3, r.bottom - 2}, kCentred, RaisedInterior(r));
    kiv.ui().NameArea(window, r, "Work: " + client);
}

// A month's name as the panels write it ("September ") without its blank.
std::string WithoutBlank(const std::string& monthName) {
    // The empty test comes first, since back() must not be called on an empty string. One blank at
    // most is taken off.
    return !monthName.empty() && monthName.back() == ' ' ? monthName.substr(0, monthName.size() - 1) : monthName;
}

// Needs the fixed-width font selected: the weekday letters and the day numbers line up only
// because every character is equally wide.
void PaintMonthPanel(Program& kiv, DeviceContext& dc, const std::string& monthName, WindowHandle window) {
    const DisplayObjects& d = kiv.app.Drawing;
    const Rect& r = kiv.app.Layout.MonthPanel;
    int h = kiv.app.FixedCharHeight;
    DrawRaisedPanel(kiv, dc, r);
    int y = r.top + h + 5;
    dc.MoveTo(r.left + 1, y);
    LineWithPen(dc, r.left + 3, y, d.LightGrayPen);
    LineWithPen(dc, r.right - 3, y, d.DarkGrayPen);
    LineWithPen(dc, r.right, y, d.BlackPen);

    // With a character height of 13, counted from the panel's top: the title's box is 3 to 16, the
    // divider at 18, the weekday letters 19 to 32 and the first week 35 to 48, with each further
    // week 14 lower. Changing one step moves everything below it.
    Rect b{r.left + 3, r.top + 3, r.right - 2, r.top + h + 3};
    DrawTextInPanel(kiv, dc, monthName, -1, b, kCentred, RaisedInterior(r));
    b = OffsetRect(b, 0, h + 3);
    // The texts from here on fill their whole box, so it is narrowed to 5 pixels inside both
    // edges, clear of the bevels that the title's box touches on the right.
    b.left += 2;
    b.right -= 3;
    DrawPanelText(kiv, dc, " S  M  T  W  T  F  S", -1, b, kLeft, true);

    const ShownDate& shown = kiv.app.LastShownDate;
    YearType info;
    // This call also fills info, which MonthLength takes below, so it has to come first.
    int first = FirstWeekdayOfMonth(kiv, shown.month, shown.year, info);
    b = OffsetRect(b, 0, h + 3);
    for (const std::string& row : MonthWeekRows(first, MonthLength(shown.month, info))) {
        DrawPanelText(kiv, dc, row, -1, b, kLeft, true);
        b = OffsetRect(b, 0, h + 1);
    }
    kiv.ui().NameArea(window, r, "Calendar of " + WithoutBlank(monthName) + " " + std::to_string(shown.year));
}

// The day of the month in large bold digits; without that font, in the one selected.
void PaintDayNumber(Program& kiv, DeviceContext& dc, const Rect& b, int day) {
    Ui& ui = kiv.ui();
    FontHandle big = ui.CreateFont(24, FW_BOLD, "Helv");
    FontHandle before = big ? dc.SelectFont(big) : FontHandle{};
    DrawPanelText(kiv, dc, Printf(" %d ", day), -1, b, kCentred, true);
    if (big) {
        // The old font goes back before the deletion, because a font must not be deleted while a
        // device context has it selected.
        dc.SelectFont(before);
        ui.DeleteFont(big);
    }
}

void PaintTodayPanel(Program& kiv, DeviceContext& dc, const std::string& monthName, WindowHandle window) {
    const Rect& r = kiv.app.Layout.TodayPanel;
    int h = kiv.app.FixedCharHeight;
    const ShownDate& shown = kiv.app.LastShownDate;
    DrawRaisedPanel(kiv, dc, r);

    // With a character height of 13, counted from the panel's top, the boxes are: month and year 5
    // to 21, weekday 26 to 42, day number 42 to 76, days left 68 to 87, "until" 81 to 100. The
    // last three overlap, but each text stands at the top of its box and they are drawn downwards,
    // so a later fill takes only the empty foot of the box before.
    Rect b{r.left + 4, r.top + 5, r.right - 4, r.top + h + 8};
    DrawPanelText(kiv, dc, " " + monthName + std::to_string(shown.year) + " ", -1, b, kCentred, true);

    YearType info;
    int first = FirstWeekdayOfMonth(kiv, shown.month, shown.year, info);
    b = OffsetRect(b, 0, h + 8);
    // The month's first weekday is moved on by the days since the 1st: a month starting on
    // Wednesday (3) has its 20th at (3 + 19) % 7 = 1, a Monday. A day of 0 counts as the 1st, as
    // otherwise the index could become -1.
    std::string weekday(kWeekdayNames[(first + std::max(shown.day - 1, 0)) % 7]);
    DrawPanelText(kiv, dc, weekday, -1, b, kCentred, true);

    b = OffsetRect(b, 0, h + 3);
    b.bottom += h + 5;
    PaintDayNumber(kiv, dc, b, shown.day);

    b.bottom -= h + 2;
    b = OffsetRect(b, 0, 2 * h);
    std::string daysLeft = Printf("%d days", DaysLeftInYear(shown.day, shown.month, info.leap != 0));
    DrawPanelText(kiv, dc, daysLeft, -1, b, kCentred, true);
    // Taken before b moves on and made one line taller, so that it covers both the days and the
    // "until" line.
    Rect daysArea{b.left, b.top, b.right, b.bottom + h};
    b = OffsetRect(b, 0, h);
    std::string until = Printf("until %d", shown.year + 1);
    DrawPanelText(kiv, dc, until, -1, b, kCentred, true);
    // Read as two sentences: the date, and the days left in the year.
    Ui& ui = kiv.ui();
    ui.NameArea(window, Rect{r.left, r.top, r.right, daysArea.top},
                weekday + ", " + std::to_string(shown.day) + " " + WithoutBlank(monthName) + " " +
                    std::to_string(shown.year));
    ui.NameArea(window, daysArea, daysLeft + " " + until);
}

void PaintClock(Program& kiv, DeviceContext& dc) {
    // Uses the time OnTimer stored, not the clock itself, so that the picture agrees with what the
    // next tick compares against.
    const ShownTime& t = kiv.app.LastShownTime;
    DrawPanelText(kiv, dc, FormatClock(t.hour, t.minute, kiv.settings.TimeFormat, kiv.settings.TimeSeparator), -1,
                  kiv.app.Layout.ClockRect, kCentred, true);
}

// Rectangle fills with the selected brush and outlines with the selected pen, covering whatever
// was there; bevels and texts must therefore come after it.
void DrawOutlinedPanel(Program& kiv, DeviceContext& dc, const Rect& rect) {
    const DisplayObjects& d = kiv.app.Drawing;
    BrushHandle brush = dc.SelectBrush(d.PanelBrush);
    PenHandle pen = dc.SelectPen(d.BlackPen);
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
}

}  // namespace

// Runs at the window's creation and again when a session goes on after the program agreed to its
// end. The handles overwrite those in Drawing, so an earlier set has to be deleted before.
void CreateDisplayObjects(Program& kiv) {
    Ui& ui = kiv.ui();
    DisplayObjects& d = kiv.app.Drawing;
    d.PanelBrush = ui.CreateSolidBrush(kLightGray);
    d.BlackPen = ui.CreatePen(PenStyle::Solid, 1, kBlack);
    d.DarkGrayPen = ui.CreatePen(PenStyle::Solid, 1, kDarkGray);
    d.LightGrayPen = ui.CreatePen(PenStyle::Solid, 1, kLightGray);
    d.WhitePen = ui.CreatePen(PenStyle::Solid, 1, kWhite);
    d.RaisedBevel = true;
    d.GrowOutward = false;
    d.ChangeCallerRect = false;
    d.DoubleBevel = true;
}

void DeleteDisplayObjects(Program& kiv) {
    Ui& ui = kiv.ui();
    DisplayObjects& d = kiv.app.Drawing;
    ui.DeleteBrush(d.PanelBrush);
    for (PenHandle pen : {d.BlackPen, d.DarkGrayPen, d.LightGrayPen, d.WhitePen}) ui.DeletePen(pen);
    // The emptied handles are a signal: PaintMainWindow and OnEndSession read an empty PanelBrush
    // as "the objects are gone". They also keep a second call, as at WM_DESTROY after an agreed
    // session end, from passing deleted handles.
    d.PanelBrush = {};
    d.BlackPen = d.DarkGrayPen = d.LightGrayPen = d.WhitePen = {};
}

LResult PaintMainWindow(Program& kiv, WindowHandle window, Msg, WParam, LParam) {
    Ui& ui = kiv.ui();
    // Begun before the brush is tested: on Windows it is BeginPaint that clears the marked region,
    // and returning without it would bring WM_PAINT back again and again.
    std::unique_ptr<DeviceContext> dc = ui.BeginPaint(window);
    // After the program agreed to the end of the session its drawing objects are gone.
    if (!dc || !kiv.app.Drawing.PanelBrush) return 0;
    dc->SelectFont(ui.GetStockFont(StockFont::System));
    PaintHelpLine(kiv, *dc);
    // These two conditions have to match those ComputeLayout uses for the status lines, or a line
    // would be drawn without room of its own.
    if (kiv.settings.Options.ComputerLog != 0) PaintComputerLine(kiv, *dc, window);
    if (kiv.timelog.ClientLoggedOn != 0) PaintWorkLine(kiv, *dc, window);

    // Read once and handed to both panels, so that they cannot show different months when midnight
    // falls between them.
    std::string monthName = MonthNameNow(kiv);
    dc->SelectFont(ui.GetStockFont(StockFont::AnsiFixed));
    PaintMonthPanel(kiv, *dc, monthName, window);
    PaintTodayPanel(kiv, *dc, monthName, window);
    PaintClock(kiv, *dc);
    return 0;
}

// Light comes from the top left: the first pen draws the top and left edges, the second the right
// and bottom ones. With RaisedBevel false the pens change places and the same lines look sunken.
// The second pen starts one pixel in, which leaves the top right and bottom left corners to the
// first.
void DrawBevel(Program& kiv, DeviceContext& dc, const Rect& r) {
    const DisplayObjects& d = kiv.app.Drawing;
    PenHandle light = d.RaisedBevel ? d.WhitePen : d.DarkGrayPen;
    PenHandle dark = d.RaisedBevel ? d.DarkGrayPen : d.WhitePen;
    PenHandle before = dc.SelectPen(light);
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.left, r.bottom);
    dc.SelectPen(dark);
    dc.MoveTo(r.right - 1, r.top + 1);
    dc.LineTo(r.right - 1, r.bottom - 1);
    dc.MoveTo(r.left + 1, r.bottom - 1);
    dc.LineTo(r.right - 1, r.bottom - 1);
    dc.SelectPen(before);
}

void DrawRaisedPanel(Program& kiv, DeviceContext& dc, const Rect& rect) {
    DrawOutlinedPanel(kiv, dc, rect);
    DrawBevel(kiv, dc, Inset(rect, 1));
    if (kiv.app.Drawing.DoubleBevel) DrawBevel(kiv, dc, Inset(rect, 2));
}

void DrawGroovePanel(Program& kiv, DeviceContext& dc, const Rect& rect) {
    DrawOutlinedPanel(kiv, dc, rect);
    DrawBevel(kiv, dc, Inset(rect, 1));
    // DrawBevel takes its direction from this shared switch, so it must be true again before the
    // next panel is drawn, or that panel would look sunken.
    kiv.app.Drawing.RaisedBevel = false;
    DrawBevel(kiv, dc, Inset(rect, 3));
    kiv.app.Drawing.RaisedBevel = true;
}

void FillPanel(Program& kiv, DeviceContext& dc, const Rect& rect) { dc.FillRect(rect, kiv.app.Drawing.PanelBrush); }

void DrawPanelText(Program& kiv, DeviceContext& dc, const std::string& text, int length, const Rect& rect,
                   unsigned format, bool fill) {
    Colour colour = dc.SetBkColor(kLightGray);
    BackgroundMode mode = dc.SetBkMode(BackgroundMode::Opaque);
    if (fill) FillPanel(kiv, dc, rect);
    std::string_view shown(text);
    // A negative length, or one not below the text's size, leaves the text whole: "Work" with 4 is
    // not cut.
    if (length >= 0 && static_cast<std::size_t>(length) < shown.size()) shown = shown.substr(0, length);
    dc.DrawText(shown, rect, format);
    dc.SetBkColor(colour);
    dc.SetBkMode(mode);
}

// Draws from the current position and leaves it at x, y, so that several calls after one MoveTo
// make a joined line in changing colours.
void LineWithPen(DeviceContext& dc, int x, int y, PenHandle pen) {
    PenHandle before = dc.SelectPen(pen);
    dc.LineTo(x, y);
    dc.SelectPen(before);
}

std::array<std::string, 6> MonthWeekRows(int firstWeekday, int monthLength) {
    std::array<std::string, 6> rows;
    for (int cell = 0; cell < 42; ++cell) {
        // In a month of 31 days starting on Wednesday (3), cell 3 is day 1 and cell 33 day 31, in
        // the fifth row; the sixth stays blank. Starting on Saturday (6), day 31 falls in cell 36,
        // which is why six rows are needed. Cells outside the month stay three blanks wide to keep
        // the columns.
        int day = cell - firstWeekday + 1;
        std::string text = "   ";
        if (day >= 1 && day <= monthLength)
            text = day < 10 ? " " + std::to_string(day) + " " : std::to_string(day) + " ";
        rows[static_cast<std::size_t>(cell / 7)] += text;
    }
    return rows;
}

int DaysLeftInYear(int day, int month, bool leapYear) {
    int left = 366 - DayNumber(day, month, leapYear ? 1 : 0);
    if (leapYear && month >= 3) --left;
    return left;
}

std::string FormatClock(int hour, int minute, int timeFormat, char timeSeparator) {
    if (timeFormat == 1) return Printf(" %02d%02d ", hour, minute);
    // 719 is 11:59, the last minute of the morning. 0:05 gives hour 0, shown as 12:05 AM; 12:30
    // gives 12 - 12 = 0, shown as 12:30 PM; 13:05 becomes 1:05 PM.
    bool morning = hour * 60 + minute <= 719;
    int shown = morning ? hour : hour - 12;
    if (shown == 0) shown = 12;
    // An empty separator in the desktop profile shows as none.
    std::string separator = timeSeparator ? std::string(1, timeSeparator) : std::string();
    return Printf(" %d%s%02d %s ", shown, separator.c_str(), minute, morning ? "AM" : "PM");
}

}  // namespace kiv
