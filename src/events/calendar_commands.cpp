#include "events/calendar_commands.h"

#include "events/event_format.h"
#include "events/month_calendar.h"
#include "events/search_dialogs.h"
#include "store/calendar.h"

namespace kiv {

namespace {

// The month and year the calendar opens on: asked when AskForMonth is on (false when the
// user cancelled either question), else today's.
bool ChooseCalendarMonth(Program& kiv, WindowHandle mainWindow) {
    EventsState& events = kiv.events;
    if (kiv.settings.Options.AskForMonth == 0) {
        Date today = ReadToday(kiv);
        events.CalendarMonthText = std::to_string(today.month);
        events.CalendarYearText = std::to_string(today.year);
        return true;
    }
    events.SearchScope = ScopeMonth;
    if (SearchValueDialog(kiv, mainWindow) != 1) return false;
    events.CalendarMonthText = events.SearchKey;
    events.SearchScope = ScopeYear;
    if (SearchValueDialog(kiv, mainWindow) != 1) return false;
    events.CalendarYearText = events.SearchKey;
    return true;
}

}  // namespace

void ShowEventCalendarCommand(Program& kiv, WindowHandle mainWindow) {
    if (ChooseCalendarMonth(kiv, mainWindow)) MonthCalendarDialog(kiv, mainWindow);
}

}  // namespace kiv
