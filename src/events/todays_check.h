// Today's event check: every event due today or pending inside its early notice, shown
// one dialog at a time or in one list.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/ui/ui.h"
#include "store/event_list.h"

namespace kiv {

// One dialog per event. 1 if any event was due or pending, else 0.
int CheckTodaysEvents(Program& kiv, WindowHandle owner);
// All of them in one list. 1 if any event was due or pending, else 0 (also, showing
// nothing, when another first-level dialog is open). Defined in due_list_dialog.cpp.
int ShowDueEventList(Program& kiv, WindowHandle owner);

// What the scan for due and pending events found. The record numbers are in the
// EventList, in the order they are to be shown.
struct DueScan {
    bool found = false;    // an event was due or pending
    bool complete = true;  // false when the EventList ran out of room (the user was told)
};
// Fills the EventList with every record of the event file that is due or pending today,
// with the hourglass shown meanwhile.
DueScan CollectDueEvents(Program& kiv);
// The same scan for any day, without the hourglass: the command line's "due" uses it, so it
// lists the events today's check would show, in the same order.
// found, when given, keeps each event listed as the scan read it, so the caller need not
// read them again (ForEachListedEvent).
DueScan CollectDueEventsOn(Program& kiv, const Date& today, KeptEvents* found = nullptr);

// The message of a check that found nothing, shown only when the option Notice is on:
// "No Events Were Located For" and today's date.
void ReportNoEventsFound(Program& kiv, WindowHandle owner);

}  // namespace kiv
