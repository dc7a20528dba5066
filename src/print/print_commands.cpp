#include "print/print_commands.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "common/notify_box.h"
#include "platform/ui/ui.h"
#include "print/print_job.h"
#include "print/print_lines.h"
#include "resources/caption.h"
#include "store/calendar.h"
#include "store/due_rules.h"
#include "store/event_file.h"
#include "store/event_list.h"
#include "ticklers/tickler_file.h"
#include "ticklers/tickler_format.h"

namespace kiv {

namespace {

constexpr const char* kNotifyTitle = "kiv";

std::string EventLine(Program& kiv, bool withEarlyColumn) {
    return FormatEventPrintLine(kiv.settings.DateOrder, kiv.settings.DateSeparator, kiv.store.CurrentEvent,
                                withEarlyColumn);
}

std::string HeadingLine(Program& kiv, bool withEarlyColumn) {
    return PrintColumnHeading(kiv.settings.DateOrder, kiv.settings.DateSeparator, withEarlyColumn);
}

// Adds the lines one after the other; false at the first that found no room (the user
// was told).
bool AddLines(Program& kiv, WindowHandle owner, std::initializer_list<std::string> lines) {
    for (const std::string& line : lines)
        if (AddPrintLine(kiv, owner, line) == 0) return false;
    return true;
}

void StartBuilding(Program& kiv, const char* notifyText) {
    NotifyBox(kiv, kNoWindow, notifyText, kNotifyTitle, kiv.app.InstanceHandle);
    kiv.store.PrintLineCount = 0;
    kiv.ui().SetCursor(CursorKind::Hourglass);
}

// ---- All events, old events ------------------------------------------------------------

// Every event in use goes into the EventList with its date key; the records listed are kept
// for the lines, so that the file is read once. False when the list ran out of room.
bool ListEveryEvent(Program& kiv, EventFileKind file, KeptEvents& kept) {
    ResetEventList(kiv);
    const Date today = ReadToday(kiv);
    // The old-event file is scanned from its header on; the header is never in use.
    EventScan scan(kiv, file, file == EventFileKind::Saved ? 0 : 1);
    for (std::int32_t n; scan.Next(n);) {
        if (kiv.store.CurrentEvent.inUse == 0) continue;
        CheckEventDueOn(kiv.store, kiv.store.CurrentEvent, today);
        if (AddToEventList(kiv, n, kiv.store.EventDateKey) == 0) return false;
        kept.Keep(n, kiv.store.CurrentEvent);
    }
    return true;
}

// A line for each listed event, in list order. False when a line found no room.
bool AddListedEventLines(Program& kiv, WindowHandle owner, const KeptEvents& kept) {
    return ForEachListedEvent(kiv, kept, [&](std::int32_t, const EventRecord&) {
        return AddPrintLine(kiv, owner, EventLine(kiv, true)) != 0;
    });
}

void PrintEventFile(Program& kiv, WindowHandle owner, EventFileKind file, const char* notifyText, PrintKind kind) {
    Ui& ui = kiv.ui();
    StartBuilding(kiv, notifyText);
    // A report that lacks events for want of room is not printed.
    KeptEvents kept;
    bool complete = ListEveryEvent(kiv, file, kept) && AddListedEventLines(kiv, owner, kept);
    FreeEventList(kiv);
    CloseNotifyBox(kiv);
    ui.InvalidateRect(owner, nullptr, true);
    ui.SetCursor(CursorKind::Arrow);
    if (complete) PrintJob(kiv, kiv.app.InstanceHandle, owner, kind);
    FreePrintLines(kiv);
}

// ---- Today's sheet -----------------------------------------------------------------------

struct SheetProgress {
    bool found = false;          // an event or tickler line was added
    bool todaysSection = false;  // a line of today's section was added
};

// Events due today, in record order, under the heading without the early-notice column.
bool AddTodaysSection(Program& kiv, WindowHandle owner, const Date& today, SheetProgress& sheet) {
    EventScan records(kiv, EventFileKind::Events, 1);
    for (std::int32_t n; records.Next(n);) {
        if (CheckEventDueOn(kiv.store, kiv.store.CurrentEvent, today) != kDueToday) continue;
        if (!sheet.todaysSection && !AddLines(kiv, owner, {HeadingLine(kiv, false), kBlankPrintLine})) return false;
        if (!AddLines(kiv, owner, {EventLine(kiv, false)})) return false;
        sheet.todaysSection = sheet.found = true;
    }
    return true;
}

bool ListPendingEvents(Program& kiv, EventScan& records, const Date& today) {
    ResetEventList(kiv);
    for (std::int32_t n; records.Next(n);) {
        if (kiv.store.CurrentEvent.inUse == 0) continue;
        if (CheckEventDueOn(kiv.store, kiv.store.CurrentEvent, today) != kPending) continue;
        if (AddToEventList(kiv, n, kiv.store.EventDateKey) == 0) return false;
    }
    return true;
}

// Events inside their early notice, in list order, with the early-notice column, as the
// scan that listed them reads them (so that another copy of Kiv compressing the file
// meanwhile cannot put other events on the sheet). The heading with that column comes
// first only when today's section has none.
bool AddPendingLines(Program& kiv, WindowHandle owner, EventScan& records, SheetProgress& sheet) {
    bool first = true;
    return ForEachListedEvent(kiv, records, [&](std::int32_t, const EventRecord&) {
        if (first && !sheet.todaysSection && !AddLines(kiv, owner, {HeadingLine(kiv, true), kBlankPrintLine}))
            return false;
        first = false;
        if (!AddLines(kiv, owner, {EventLine(kiv, true)})) return false;
        sheet.found = true;
        return true;
    });
}

bool AddPendingSection(Program& kiv, WindowHandle owner, const Date& today, SheetProgress& sheet) {
    if (!AddLines(
            kiv, owner,
            {kBlankPrintLine, kBlankPrintLine, kBlankPrintLine, CentredTitleLine("Pending Events"), kBlankPrintLine}))
        return false;
    EventScan records(kiv, EventFileKind::Events, 1);
    bool added = ListPendingEvents(kiv, records, today) && AddPendingLines(kiv, owner, records, sheet);
    FreeEventList(kiv);
    return added;
}

// The ticklers of today's weekday, in file order.
bool AddTicklerSection(Program& kiv, WindowHandle owner, const Date& today, SheetProgress& sheet) {
    // The weekday of the day the sheet is made for, taken before its title is made.
    const int weekday = WeekdayOfDate(kiv, today.year, today.month, today.day);
    std::string title = "Tickler Events For " + WeekdayName(static_cast<std::uint16_t>(weekday));
    if (!AddLines(kiv, owner,
                  {kBlankPrintLine, kBlankPrintLine, kBlankPrintLine, CentredTitleLine(title), kBlankPrintLine}))
        return false;
    std::vector<TicklerRecord> ticklers;
    ReadAllTicklers(kiv, ticklers);
    for (const TicklerRecord& tickler : ticklers) {
        if (tickler.weekday != weekday) continue;
        kiv.ticklers.CurrentTickler = tickler;
        if (!AddLines(kiv, owner, {FormatTicklerPrintLine(tickler.text)})) return false;
        sheet.found = true;
    }
    return true;
}

}  // namespace

void PrintAllEvents(Program& kiv, WindowHandle mainWindow) {
    PrintEventFile(kiv, mainWindow, EventFileKind::Events, "Processing Event File", PrintKindAll);
}

void PrintOldEvents(Program& kiv, WindowHandle mainWindow) {
    PrintEventFile(kiv, mainWindow, EventFileKind::Saved, "Processing Old Event File", PrintKindOld);
}

void PrintTodaysEvents(Program& kiv, WindowHandle mainWindow) {
    Ui& ui = kiv.ui();
    StartBuilding(kiv, "Processing Today's Events");
    const Date today = ReadToday(kiv);
    SheetProgress sheet;
    // A line that found no room (the user was told) ends the sheet: nothing is printed.
    bool complete = AddTodaysSection(kiv, mainWindow, today, sheet) &&
                    AddPendingSection(kiv, mainWindow, today, sheet) && AddTicklerSection(kiv, mainWindow, today, sheet);
    CloseNotifyBox(kiv);
    ui.SetCursor(CursorKind::Arrow);
    if (complete && sheet.found) PrintJob(kiv, kiv.app.InstanceHandle, mainWindow, PrintKindToday);
    FreePrintLines(kiv);
    if (complete && !sheet.found && kiv.settings.Options.Notice != 0)
        ui.MessageBox(mainWindow, "There Were No Events Or Ticklers To Print", kKivCaption, MbIcon::Exclamation,
                      MbButtons::Ok);
}

}  // namespace kiv
