// Kiv's start-up: the entry point and the main window's creation, which runs today's check
// before the window is ever shown.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Registers the class, reads the options, creates the main window (today's check runs
// inside), starts the timer, sizes and shows the window as Display says and runs the message
// loop. Returns the quit request's exit code, or 0 when the start-up gives up. The show
// command is not used.
int WinMain(Program& kiv, std::uint32_t instance, std::uint32_t previousInstance, const std::string& commandLine,
            int showCommand);

// WM_CREATE: the start-up check. Returns 0.
LResult OnCreate(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam);

// True when an N, in either case, stands in the command line before any tilde.
bool HasResetLetter(const std::string& commandLine);

// The help file's path from the program's file name: "kiv.hlp" in the program's folder, or
// a path ending in "?" when that would not fit the 128-byte buffer.
std::string BuildHelpFilePath(const std::string& moduleFileName);

}  // namespace kiv
