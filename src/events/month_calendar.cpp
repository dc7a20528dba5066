#include "events/month_calendar.h"

#include <algorithm>
#include <utility>

#include "app/program.h"
#include "common/number_text.h"
#include "events/due_list_dialog.h"
#include "events/event_format.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"
#include "store/category.h"
#include "store/event_file.h"

namespace kiv {

namespace {

// Posted by a cell's press, so that the day list opens once the cell is drawn.
constexpr Msg kOpenDayList = WM_USER + 1;

// The years a four-character year text can hold.
constexpr long kFirstShownYear = -999;
constexpr long kLastShownYear = 9999;

// Where a cell writes its day number, in pixels from its top left.
constexpr Point kDayTextAt{6, 5};
// The width of a cell's bevel.
constexpr int kCellBevel = 2;
// How far a pressed cell moves its icon, down and right.
constexpr int kPressedShift = 1;

ShownMonth ReadShownMonth(const Program& kiv) {
    return {ReadNumber(kiv.events.CalendarMonthText), ReadNumber(kiv.events.CalendarYearText)};
}

// The texts hold at most two and four characters, so both fit an int.
int MonthOf(const ShownMonth& shown) { return static_cast<int>(std::clamp<long>(shown.month, -99, 99)); }
int YearOf(const ShownMonth& shown) { return static_cast<int>(std::clamp<long>(shown.year, -9999, 99999)); }

MonthGrid BuildMonthGrid(Program& kiv) {
    ShownMonth shown = ReadShownMonth(kiv);
    int month = MonthOf(shown);
    int year = YearOf(shown);
    MonthGrid grid = LayOutMonth(kiv, month, year, ReadToday(kiv));
    // A missing or unreadable event file gives a calendar without icons.
    EventScan scan(kiv, EventFileKind::Events);
    for (std::int32_t n; scan.Next(n);) MarkEvent(grid, kiv.store.CurrentEvent, month, year);
    return grid;
}

bool IsWeekendDay(const Program& kiv, int weekday) {
    return weekday >= 0 && weekday < 7 && kiv.settings.Options.Weekend[weekday] != 0;
}

// One cell: the light grey face, the day number, the icon and the bevel.
void DrawDayCell(Program& kiv, const DrawItem& item, const std::string& text, Point at, Colour colour,
                 std::string_view icon) {
    Ui& ui = kiv.ui();
    DeviceContext& dc = *item.dc;
    bool pressed = (item.action & ODA_SELECT) && (item.state & ODS_SELECTED);
    dc.FillRect(item.rect, ui.GetStockBrush(StockBrush::LightGray));
    dc.SetBkColor(ui.GetSysColor(SysColour::ButtonFace));
    dc.SetTextColor(colour);
    Rect textRect{at.x, at.y, at.x, at.y};
    if (!text.empty()) {
        dc.TextOut(at.x, at.y, text);
        Size extent = dc.GetTextExtent(text);
        textRect = {at.x, at.y, at.x + extent.cx, at.y + extent.cy};
    }
    if (!icon.empty()) {
        Size iconSize{ui.GetSystemMetrics(SystemMetric::CxIcon), ui.GetSystemMetrics(SystemMetric::CyIcon)};
        Rect place = DayCellIconPlace({item.rect.Width(), item.rect.Height()}, textRect, iconSize);
        if (pressed)
            place = {place.left + kPressedShift, place.top + kPressedShift, place.right + kPressedShift,
                     place.bottom + kPressedShift};
        if (place.Width() == iconSize.cx && place.Height() == iconSize.cy) dc.DrawIcon(place.left, place.top, icon);
        else dc.DrawIconScaled(place, icon);
    }
    DrawButtonBevel(kiv, dc, item.rect.left, item.rect.top, item.rect.right, item.rect.bottom,
                    BevelOutline | (pressed ? BevelPressed : 0u), kCellBevel);
}

// The focus shows as a thin frame inside the bevel, clear of the day number and the icon's
// usual place.
void DrawCellFocus(Program& kiv, const DrawItem& item) {
    Ui& ui = kiv.ui();
    DeviceContext& dc = *item.dc;
    int inset = kCellBevel + 1;
    BrushHandle oldBrush = dc.SelectBrush(ui.GetStockBrush(StockBrush::Hollow));
    PenHandle oldPen = dc.SelectPen(ui.GetStockPen(StockPen::Black));
    dc.Rectangle(item.rect.left + inset, item.rect.top + inset, item.rect.right - inset, item.rect.bottom - inset);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

// A cell with an event opens its day list once the cell is drawn.
void OpenDayListOf(Program& kiv, const DayCell& cell, WindowHandle dialog) {
    if (DayCellIcon(cell).empty()) return;
    kiv.events.CalendarDayText = std::to_string(cell.day);
    kiv.ui().PostMessage(dialog, kOpenDayList, 0, 0);
}

void OnMonthDrawItem(Program& kiv, MonthCalendarState& state, WindowHandle dialog, const DrawItem& item) {
    if (item.controlId < 0 || item.controlId >= kDayCellCount) return;
    const DayCell& cell = state.grid.cells[static_cast<std::size_t>(item.controlId)];
    // The cell that gets the focus is remembered for its press.
    if ((item.action & ODA_FOCUS) && (item.state & ODS_FOCUS)) state.focusedCell = item.controlId;
    Colour colour = IsWeekendDay(kiv, cell.weekday) ? Rgb(255, 0, 0) : Rgb(0, 0, 0);
    DrawDayCell(kiv, item, DayCellText(cell), kDayTextAt, colour, DayCellIcon(cell));
    if (item.state & ODS_FOCUS) DrawCellFocus(kiv, item);
    if (item.action & ODA_FOCUS) return;
    bool pressed = (item.action & ODA_SELECT) && (item.state & ODS_SELECTED) && (item.state & ODS_FOCUS);
    if (!pressed || state.focusedCell != item.controlId) return;
    state.focusedCell = -1;
    OpenDayListOf(kiv, cell, dialog);
}

// The cells come one after another in the template, Quit after the last.
struct GridIndexes {
    int firstCell;
    int quit;
};
GridIndexes GridOf(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    GridIndexes grid{-1, -1};
    for (int k = 0; const ControlTemplate* c = ui.GetControlTemplate(dialog, k); ++k) {
        if (c->kind == ControlKind::OwnerDraw && c->id == 0 && grid.firstCell < 0) grid.firstCell = k;
        if (c->kind != ControlKind::OwnerDraw && c->id == kCalendarQuit) grid.quit = k;
    }
    return grid;
}

// Each day cell says what it shows, for screen readers: "5 January, Medical/Dental".
void NameDayCells(Program& kiv, const MonthCalendarState& state, WindowHandle dialog, int month) {
    int first = GridOf(kiv, dialog).firstCell;
    if (first < 0) return;
    for (int cell = 0; cell < kDayCellCount; ++cell)
        kiv.ui().SetDlgItemText(dialog, ControlRef::At(cell, first + cell),
                                DayCellName(state.grid.cells[static_cast<std::size_t>(cell)], month));
}

bool OnMonthInit(Program& kiv, MonthCalendarState& state, WindowHandle dialog) {
    ShownMonth shown = ReadShownMonth(kiv);
    kiv.ui().SetWindowText(dialog, CalendarCaption(MonthOf(shown), YearOf(shown)));
    state.grid = BuildMonthGrid(kiv);
    NameDayCells(kiv, state, dialog, MonthOf(shown));
    return true;
}

// Stores the month shown next and closes, so that the calendar opens again on it. At the
// ends of the years a year text can hold the calendar stays where it is.
void OnStepMonth(Program& kiv, MonthCalendarState& state, WindowHandle dialog, int step) {
    ShownMonth next = StepMonth(ReadShownMonth(kiv), step);
    if (next.year < kFirstShownYear || next.year > kLastShownYear) return;
    kiv.events.CalendarMonthText = std::to_string(next.month);
    kiv.events.CalendarYearText = std::to_string(next.year);
    state.stepped = true;
    kiv.ui().EndDialog(dialog, 0);
}

// Cell 2 shares its id with "Quit": only the button (or Escape) quits.
bool FromDayCell(Program& kiv, WindowHandle dialog, LParam lParam) {
    const ControlTemplate* from = kiv.ui().GetControlTemplate(dialog, CommandControlIndex(lParam));
    return from && from->kind == ControlKind::OwnerDraw;
}

bool OnMonthCommand(Program& kiv, MonthCalendarState& state, WindowHandle dialog, WParam id, LParam lParam) {
    if (FromDayCell(kiv, dialog, lParam)) return true;
    switch (id) {
    case kCalendarQuit: kiv.ui().EndDialog(dialog, 1); break;
    case kCalendarLastMonth: OnStepMonth(kiv, state, dialog, -1); break;
    case kCalendarNextMonth: OnStepMonth(kiv, state, dialog, +1); break;
    default: break;
    }
    return true;
}

// ---- The keyboard --------------------------------------------------------------------------

// The cell the grid is entered at by Tab: today's, else the 1st of the month.
int EntryCell(const MonthGrid& grid) {
    int first = -1;
    for (int k = 0; k < kDayCellCount; ++k) {
        const DayCell& cell = grid.cells[static_cast<std::size_t>(k)];
        if (cell.today) return k;
        if (cell.day == 1 && first < 0) first = k;
    }
    return first < 0 ? 0 : first;
}

void FocusCell(Program& kiv, WindowHandle dialog, int cell) {
    GridIndexes grid = GridOf(kiv, dialog);
    if (grid.firstCell >= 0) kiv.ui().SetDlgItemFocus(dialog, ControlRef::At(cell, grid.firstCell + cell));
}

// The arrows move by a day and by a week, within the month; Enter presses the cell as
// Space and the mouse do. Tab leaves the grid for Quit, and from Next Month, the last of
// the buttons, enters it.
bool OnMonthKey(Program& kiv, MonthCalendarState& state, WindowHandle dialog, WParam key, LParam focus) {
    Ui& ui = kiv.ui();
    const ControlTemplate* focused = ui.GetControlTemplate(dialog, static_cast<int>(focus));
    if (!focused) return false;
    if (focused->kind != ControlKind::OwnerDraw) {
        if (key != VK_TAB || focused->id != kCalendarNextMonth) return false;
        FocusCell(kiv, dialog, EntryCell(state.grid));
        return true;
    }
    int at = focused->id;
    if (at < 0 || at >= kDayCellCount) return false;
    int step = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : key == VK_UP ? -7 : key == VK_DOWN ? 7 : 0;
    if (step != 0) {
        int to = at + step;
        if (to >= 0 && to < kDayCellCount && state.grid.cells[static_cast<std::size_t>(to)].day != 0)
            FocusCell(kiv, dialog, to);
        return true;
    }
    if (key == VK_RETURN) {
        OpenDayListOf(kiv, state.grid.cells[static_cast<std::size_t>(at)], dialog);
        return true;
    }
    if (key == VK_TAB) {
        GridIndexes grid = GridOf(kiv, dialog);
        if (grid.quit >= 0) ui.SetDlgItemFocus(dialog, ControlRef::At(kCalendarQuit, grid.quit));
        return true;
    }
    return false;
}

// ---- The day list --------------------------------------------------------------------------

// Every event of the day and month (or of every month), whatever its year. False when the
// list box ran out of room (the user was told).
bool FillDayLines(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    long month = ReadNumber(kiv.events.CalendarMonthText);
    long day = ReadNumber(kiv.events.CalendarDayText);
    EventScan scan(kiv, EventFileKind::Events, 0);
    for (std::int32_t n; scan.Next(n);) {
        const EventRecord& event = kiv.store.CurrentEvent;
        if ((event.month != month && event.month != 0) || event.day != day) continue;
        if (ui.ListAddString(dialog, kDueListBox, FormatDueLine(kiv, event)) == LB_ERRSPACE) {
            ui.MessageBox(dialog, "Out Of Memory", kKivCaption, MbIcon::Stop, MbButtons::Ok);
            return false;
        }
    }
    return true;
}

bool OnDayListInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    ui.SetCursor(CursorKind::Hourglass);
    ui.SetDlgItemText(dialog, kDueListHeader, DueListHeader(kiv.settings.DateOrder));
    // The heading in the lines' own fixed-pitch font, so that each of its words stands over its column.
    ui.SetDlgItemFont(dialog, kDueListHeader, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetDlgItemFont(dialog, kDueListBox, ui.GetStockFont(StockFont::SystemFixed));
    bool filled = FillDayLines(kiv, dialog);
    ui.SetCursor(CursorKind::Arrow);
    if (!filled) ui.EndDialog(dialog, 0);
    ui.SetDlgItemFocus(dialog, kDueListBox);
    return false;
}

}  // namespace

// ---- The grid ---------------------------------------------------------------------------------

std::string CalendarCaption(int month, int year) {
    std::string_view name = MonthNameOf(month);
    return std::string(name.empty() ? "Out Of Range " : name) + std::to_string(year);
}

void PlaceMonthDays(MonthGrid& grid, int firstWeekday, int length, int month, int year, const Date& today) {
    bool currentMonth = month == today.month && year == today.year;
    for (int day = 1; day <= length; ++day) {
        int at = firstWeekday + day - 1;
        if (at < 0 || at >= kDayCellCount) continue;
        DayCell& cell = grid.cells[static_cast<std::size_t>(at)];
        cell.day = day;
        cell.weekday = at % 7;
        cell.today = currentMonth && day == today.day;
    }
}

MonthGrid LayOutMonth(Program& kiv, int month, int year, const Date& today) {
    MonthGrid grid;
    YearType info;
    int first = FirstWeekdayOfMonth(kiv, month, year, info);
    PlaceMonthDays(grid, first, MonthLength(month, info), month, year, today);
    return grid;
}

void MarkEvent(MonthGrid& grid, const EventRecord& event, int month, int year) {
    if (event.inUse == 0 || event.day == 0) return;
    if (event.year != year && event.year != 0) return;
    if (event.month != month && event.month != 0) return;
    for (DayCell& cell : grid.cells) {
        if (cell.day != event.day) continue;
        if (cell.priority < event.priority) {
            cell.priority = event.priority;
            cell.category = event.category;
        }
        return;
    }
}

Rect DayCellIconPlace(Size cell, const Rect& dayText, Size icon) {
    // The room inside the bevel, less the pressed shift at the right and the bottom.
    Rect inside{kCellBevel, kCellBevel, cell.cx - kCellBevel - kPressedShift, cell.cy - kCellBevel - kPressedShift};
    auto clearOfText = [&](const Rect& r) {
        return r.right <= dayText.left || r.left >= dayText.right || r.bottom <= dayText.top || r.top >= dayText.bottom;
    };
    int x = (cell.cx - icon.cx) / 2 - 3;
    int y = (cell.cy - icon.cy) / 2 + 15;
    Rect wanted{x, y, x + icon.cx, y + icon.cy};
    if (wanted.left >= inside.left && wanted.top >= inside.top && wanted.right <= inside.right &&
        wanted.bottom <= inside.bottom && clearOfText(wanted))
        return wanted;
    // Below the number, as large as the room allows and no larger than the icon, keeping its
    // proportions; centred in that room.
    Rect room{inside.left, std::max(inside.top, dayText.bottom), inside.right, inside.bottom};
    if (room.Width() <= 0 || room.Height() <= 0 || icon.cx <= 0 || icon.cy <= 0)
        return {room.left, room.top, room.left, room.top};
    int width = icon.cx, height = icon.cy;
    if (width > room.Width()) {
        height = height * room.Width() / width;
        width = room.Width();
    }
    if (height > room.Height()) {
        width = width * room.Height() / height;
        height = room.Height();
    }
    int left = room.left + (room.Width() - width) / 2;
    int top = room.top + (room.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

std::string_view DayCellIcon(const DayCell& cell) {
    if (cell.category == CategoryNone) return {};
    std::string_view icon = EventCategoryIcon(cell.category);
    return icon.empty() ? std::string_view("NOTEPAD") : icon;
}

std::string DayCellText(const DayCell& cell) {
    if (cell.day == 0) return "";
    std::string number = std::to_string(cell.day);
    return cell.today ? "[" + number + "]" : number;
}

std::string DayCellName(const DayCell& cell, int month) {
    if (cell.day == 0) return "no day";
    std::string_view monthName = MonthNameOf(month);  // with its blank after it
    std::string name = std::to_string(cell.day);
    if (!monthName.empty()) name += " " + std::string(monthName.substr(0, monthName.size() - 1));
    if (cell.today) name += ", today";
    std::string_view category = cell.category == CategoryNone ? "" : EventCategoryLabel(cell.category);
    return name + ", " + (DayCellIcon(cell).empty() ? "no event" : category.empty() ? "event" : std::string(category));
}

ShownMonth StepMonth(ShownMonth shown, int step) {
    shown.month += step;
    if (shown.month < 1) {
        shown.month = 12;
        --shown.year;
    } else if (shown.month > 12) {
        shown.month = 1;
        ++shown.year;
    }
    return shown;
}

void DrawButtonBevel(Program& kiv, DeviceContext& dc, int left, int top, int right, int bottom, unsigned flags,
                     int width) {
    Ui& ui = kiv.ui();
    if (flags & BevelOutline) {
        BrushHandle oldBrush = dc.SelectBrush(ui.GetStockBrush(StockBrush::Hollow));
        dc.Rectangle(left, top, right, bottom);
        dc.SelectBrush(oldBrush);
        ++left, ++top, --right, --bottom;
    }
    bool pressed = flags & BevelPressed;
    PenHandle light = ui.GetStockPen(StockPen::White);
    PenHandle dark = ui.CreatePen(PenStyle::Solid, 1, ui.GetSysColor(SysColour::ScrollBar));
    if (flags & (BevelSelected | BevelPressed)) std::swap(light, dark);
    PenHandle oldPen = dc.SelectPen(light);
    // A pressed button shows one line along its top and left edges, and no shadow.
    for (int k = 0; k < (pressed ? 1 : width); ++k) {
        dc.SelectPen(light);
        dc.MoveTo(left, bottom - 1);
        dc.LineTo(left, top);
        dc.LineTo(right, top);
        if (!pressed) {
            dc.SelectPen(dark);
            dc.MoveTo(left + 1, bottom - 1);
            dc.LineTo(right - 1, bottom - 1);
            dc.LineTo(right - 1, top);
        }
        ++left, ++top, --right, --bottom;
    }
    dc.SelectPen(oldPen);
    ui.DeletePen(flags & (BevelSelected | BevelPressed) ? light : dark);
}

// ---- The dialogs ------------------------------------------------------------------------------

bool MONTHPROC(Program& kiv, MonthCalendarState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnMonthInit(kiv, state, dialog);
    case WM_DRAWITEM: OnMonthDrawItem(kiv, state, dialog, DrawItemOf(lParam)); return true;
    case WM_COMMAND: return OnMonthCommand(kiv, state, dialog, wParam, lParam);
    case WM_KEYDOWN: return OnMonthKey(kiv, state, dialog, wParam, lParam);
    case kOpenDayList: DayEventsDialog(kiv, dialog); return true;
    default: return false;
    }
}

bool CALENDARLISTPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnDayListInit(kiv, dialog);
    case WM_COMMAND:
        if (wParam == kDueListContinue) kiv.ui().EndDialog(dialog, 1);
        return true;
    default: return false;
    }
}

void MonthCalendarDialog(Program& kiv, WindowHandle owner) {
    MonthCalendarState state;
    do {
        state = MonthCalendarState{};
        RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_MONTH", owner,
                         [&kiv, &state](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                             return MONTHPROC(kiv, state, dialog, message, wParam, lParam);
                         });
    } while (state.stepped);
}

int DayEventsDialog(Program& kiv, WindowHandle owner) {
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::WeekendOrDayList, "DLG_MULTIDATES", owner,
                            [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return CALENDARLISTPROC(kiv, dialog, message, wParam, lParam);
                            });
}

}  // namespace kiv
