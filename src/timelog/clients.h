// The clients' work logs: logging a client on and off, and the logged-on client carried
// from one run to the next by the profile key LastClientNumber.
#pragma once

#include <cstdint>
#include <string>

#include "timelog/timelog_state.h"

namespace kiv {

struct Program;

// Appends a record of the action to the client's work log C<number>.clm, creating the log
// when there is none. Sets ClientLoggedOn after a log-on and clears it after a log-off.
// The action, or -1 when nothing was written (ClientLoggedOn is then as it was).
int WriteClientLog(Program& kiv, const ClientRecord& client, std::int16_t action);

// Decides at start-up whether client n is logged on (and, with AutoClientLogoff, logs it
// on again).
void RestoreLoggedOnClient(Program& kiv, std::int32_t n);

// The value of LastClientNumber as it is read: like atol; empty gives 0.
std::int32_t ParseLastClientNumber(const std::string& value);

}  // namespace kiv
