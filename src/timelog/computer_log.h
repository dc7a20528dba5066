// The computer log kiv.cot: when the computer was in use. Each log-on and log-off appends
// one record; the last record decides the state that the "Computer" status line shows and
// the Job menu offers.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Appends a record of the action (ActionLogOn or ActionLogOff) stamped with the clock's
// time, after asking whether to force it when the log already stands at that action. True
// when it was written; a record that could not be written has been reported, and
// ComputerState then holds what the log holds.
bool LogComputer(Program& kiv, WindowHandle window, std::int16_t action);

// Makes kiv.cot a new log of one all-zero record, in one step: the new log is written
// beside the old one and renamed over it. False, with the old log as it was, when that
// failed.
bool ReplaceWithNewComputerLog(Program& kiv);

}  // namespace kiv
