// The computer log and the clients.
#pragma once

#include <cstdint>

namespace kiv {

struct TimeLogState {
    // The action of kiv.cot's last record as last read or written: 0 none, 1 logged on,
    // 2 logged off.
    std::int16_t ComputerState = 0;
    // Set while a client is logged on.
    std::int16_t ClientLoggedOn = 0;
};

}  // namespace kiv
