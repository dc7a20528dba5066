// The print job in progress.
#pragma once

namespace kiv {

struct PrintState {
};

}  // namespace kiv
