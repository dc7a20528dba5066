// The event commands of the events menu: add, edit, delete and view old events, and the
// compression of the event file.
#pragma once

#include "app/program.h"
#include "platform/ui/ui.h"

namespace kiv {

// Add Event: adds events one after another until a dialog is cancelled.
void AddEvents(Program& kiv, WindowHandle mainWindow);
// Edit Event and Delete Event: the search scope (when Search is on), then the event list.
void EditEventCommand(Program& kiv, WindowHandle mainWindow);
void DeleteEventCommand(Program& kiv, WindowHandle mainWindow);
// View Old Events: the list of the old-event file.
void ViewOldEventsCommand(Program& kiv, WindowHandle mainWindow);
// Compress Event File: rewrites "kiv.d8a" without its free records, after asking, and
// reports the outcome in a message box.
void CompressEventFile(Program& kiv, WindowHandle owner);

}  // namespace kiv
