// The computer log and the clients.
#pragma once

namespace kiv {

struct TimeLogState {
};

}  // namespace kiv
