// The sync state's reader over any bytes: it never fails but by refusing, and what it reads
// is written back in a form that reads again, the same from then on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/sync_state.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    SyncState read;
    if (!ParseSyncState(std::string(fuzz::AsText(data, size)), read)) return 0;
    SyncState again, third;
    std::string written = SyncStateText(read);
    fuzz::Require(ParseSyncState(written, again), "a state read is written so that it reads again");
    fuzz::Require(ParseSyncState(SyncStateText(again), third) && third == again,
                  "a state written and read again stays the same");
    return 0;
}
