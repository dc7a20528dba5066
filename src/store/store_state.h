// The event store's shared state: the record buffer, the calendar tables, the due-rule
// results and the selection lists.
#pragma once

namespace kiv {

struct StoreState {
};

}  // namespace kiv
