#include "timelog/timelog_commands.h"

namespace kiv {

// Placeholders until the time logs are built: no client is logged on, the computer log
// has no state, and nothing is written or reported as written.
void LoadLastClient(Program&) {}
int SaveLastClient(Program&, WindowHandle) { return 0; }
void ComputerLogOnStartup(Program&, WindowHandle) {}
void ComputerLogOnClose(Program&, WindowHandle) {}
void ClientLogOnClose(Program&, WindowHandle) {}

std::int16_t ReadComputerState(Program&) { return 0; }
std::string LoggedOnClientName(const Program&) { return {}; }

void OnDeleteComputerLog(Program&, WindowHandle) {}
void OnComputerLogOn(Program&, WindowHandle) {}
void OnComputerLogOff(Program&, WindowHandle) {}
void OnListComputerLog(Program&, WindowHandle) {}
void OnCreateClient(Program&, WindowHandle) {}
void OnEditClient(Program&, WindowHandle) {}
void OnDeleteClient(Program&, WindowHandle) {}
void OnClientLogOn(Program&, WindowHandle) {}
void OnClientLogOff(Program&, WindowHandle) {}
void OnListWorkLog(Program&, WindowHandle) {}
void OnSaveComputerTime(Program&, WindowHandle) {}
void OnAutoComputerLogOff(Program&, WindowHandle) {}
void OnAutoWorkLogOff(Program&, WindowHandle) {}

}  // namespace kiv
