#include <cstdio>

#include "platform/ui/backend.h"

namespace kiv {

// Until the script backend lands the factory says so.
std::unique_ptr<Ui> MakeScriptUiFromEnvironment(const UiSetup&) {
    std::fputs("kiv: the script backend is not built yet\n", stderr);
    return nullptr;
}

}  // namespace kiv
