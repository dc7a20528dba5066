#include "ticklers/tickler_commands.h"

namespace kiv {

// Placeholders until the tickler file and its dialogs are built: nothing is found, and
// nothing is shown or written.
int TodaysTicklersList(Program&, WindowHandle) { return 0; }
int TodaysTicklersOneByOne(Program&, WindowHandle) { return 0; }
void AddTicklerCommand(Program&, WindowHandle) {}
void EditTicklerCommand(Program&, WindowHandle) {}
void DeleteTicklerCommand(Program&, WindowHandle) {}
void ViewTicklersCommand(Program& kiv, WindowHandle) { kiv.app.OperationMode = ModeView; }

}  // namespace kiv
