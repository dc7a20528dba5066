// The notify box and the shared about and how-to dialog.
#pragma once

namespace kiv {

struct CommonState {
};

}  // namespace kiv
