#include "events/event_commands.h"

namespace kiv {

// Placeholders until the event dialogs land.
void AddEvents(Program&, WindowHandle) {}
void EditEventCommand(Program&, WindowHandle) {}
void DeleteEventCommand(Program&, WindowHandle) {}
void ViewOldEventsCommand(Program&, WindowHandle) {}

}  // namespace kiv
