// One running window program per data folder. The first start on a folder keeps a lock
// file and listens on a Unix socket in $XDG_RUNTIME_DIR/kiv/, both named after the folder;
// a later start hands its request over that socket and ends. The lock is the process's
// own (flock), so a copy that died never keeps a later start from running. No library
// is needed for it: a headless run stays as light as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kiv {

// What a start hands over to the copy that runs.
struct InstanceRequest {
    enum class Kind { Start, Check } kind = Kind::Start;
    std::string words;  // Start: the start-up words (the reset letter N, ...)
};

// The running copy's end: the lock held, the socket listened on.
class InstanceListener {
public:
    virtual ~InstanceListener() = default;
    // The requests handed over since the last call; waits up to waitMs for the first.
    virtual std::vector<InstanceRequest> TakeRequests(int waitMs) = 0;
};

struct InstanceClaim {
    std::unique_ptr<InstanceListener> listener;  // this start is the first on the folder
    bool handedOver = false;                     // another copy runs and took the request
};

// Claims the folder (an absolute path) for this start, or hands the request to the copy
// that runs on it. Neither, when there is no runtime folder (XDG_RUNTIME_DIR) or the
// socket cannot be made: the start then runs as it always did.
InstanceClaim ClaimInstance(const std::string& folder, const InstanceRequest& request);

// Hands the request to the window program running on the folder, if one does; false when
// none runs (nothing is claimed).
bool HandToRunningInstance(const std::string& folder, const InstanceRequest& request);

// Waits up to waitMs for a later start to reach this process's listener; true when one
// waits to be taken. False at once when this process listens on no folder.
bool AwaitLaterStart(int waitMs);

// $XDG_RUNTIME_DIR/kiv/<key>.sock for the folder; "" without a runtime folder.
std::string InstanceSocketPath(const std::string& folder);

}  // namespace kiv
