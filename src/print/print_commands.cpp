#include "print/print_commands.h"

namespace kiv {

// Placeholders until the print jobs are built: nothing is printed.
void PrintAllEvents(Program&, WindowHandle) {}
void PrintOldEvents(Program&, WindowHandle) {}
void PrintTodaysEvents(Program&, WindowHandle) {}

}  // namespace kiv
