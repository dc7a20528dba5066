// The dispatcher of the main window's menu commands.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

using CommandHandler = void (*)(Program& kiv, WindowHandle window);

// One row of the command table: a menu or private command number and its operation.
struct CommandRow {
    int command;
    CommandHandler handler;
};

// Every command the main window carries out, each number once.
std::span<const CommandRow> CommandTable();

// WM_COMMAND: runs the command's operation; a number without one does nothing. Returns 0.
LResult OnCommand(Program& kiv, WindowHandle window, Msg message, WParam command, LParam lParam);

// Flips an on/off option (another value is left alone), saves the options and, only when
// that worked, brings the menu marks up to date.
void SwitchOption(Program& kiv, WindowHandle window, std::int16_t& option);

// Attaches the menu of the task (1 events, 2 Job), keeps the task in the options, saves
// them and brings the new menu's marks up to date whatever the save gave.
void SwitchMenu(Program& kiv, WindowHandle window, std::int16_t task);

}  // namespace kiv
