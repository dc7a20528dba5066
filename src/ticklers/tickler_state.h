// The tickler buffer.
#pragma once

namespace kiv {

struct TicklerState {
};

}  // namespace kiv
