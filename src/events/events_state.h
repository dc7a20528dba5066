// The event dialogs' shared state: operation mode, selected record, search.
#pragma once

namespace kiv {

struct EventsState {
};

}  // namespace kiv
