// The Job menu's commands, and the computer log's and the clients' hooks at start-up and
// close, as the shell calls them.
#pragma once

#include <cstdint>
#include <string>

#include "app/program.h"
#include "platform/ui/messages.h"

namespace kiv {

// ---- Start-up and close ---------------------------------------------------------------
// Reads LastClientNumber and restores the client logged on at the last close.
void LoadLastClient(Program& kiv);
// Writes LastClientNumber; 1 when it was written.
int SaveLastClient(Program& kiv, WindowHandle mainWindow);
void ComputerLogOnStartup(Program& kiv, WindowHandle mainWindow);
void ComputerLogOnClose(Program& kiv, WindowHandle mainWindow);
void ClientLogOnClose(Program& kiv, WindowHandle mainWindow);

// ---- What the menus and status lines show ---------------------------------------------
// The action of the last whole record of kiv.cot (0 none, 1 logged on, 2 logged off);
// the caller keeps it in ComputerState.
std::int16_t ReadComputerState(Program& kiv);
// The name of the logged-on client, for the "Work" status line.
std::string LoggedOnClientName(const Program& kiv);

// ---- The Job menu ---------------------------------------------------------------------
void OnDeleteComputerLog(Program& kiv, WindowHandle mainWindow);
void OnComputerLogOn(Program& kiv, WindowHandle mainWindow);
void OnComputerLogOff(Program& kiv, WindowHandle mainWindow);
void OnListComputerLog(Program& kiv, WindowHandle mainWindow);
void OnCreateClient(Program& kiv, WindowHandle mainWindow);
void OnEditClient(Program& kiv, WindowHandle mainWindow);
void OnDeleteClient(Program& kiv, WindowHandle mainWindow);
void OnClientLogOn(Program& kiv, WindowHandle mainWindow);
void OnClientLogOff(Program& kiv, WindowHandle mainWindow);
void OnListWorkLog(Program& kiv, WindowHandle mainWindow);
void OnSaveComputerTime(Program& kiv, WindowHandle mainWindow);
void OnAutoComputerLogOff(Program& kiv, WindowHandle mainWindow);
void OnAutoWorkLogOff(Program& kiv, WindowHandle mainWindow);

}  // namespace kiv
