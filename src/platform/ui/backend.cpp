/*
 * Picks the UI backend from KIV_UI, read afresh on each call, so a change between calls can give
 * different answers. An empty value counts as unset, and names must match exactly: "Qt" is
 * refused.
 */
#include "platform/ui/backend.h"

#include <cstdlib>

namespace kiv {

bool DesktopBackendChosen() {
    const char* chosen = std::getenv("KIV_UI");
    std::string name = chosen ? chosen : "";
    return name.empty() || name == "qt";
}

// error is written only on failure; after a success it keeps what it held, so callers must test
// the returned pointer.
std::unique_ptr<Ui> MakeUiFromEnvironment(const UiSetup& setup, UiFactory desktopFactory, std::string* error) {
    const char* chosen = std::getenv("KIV_UI");
    std::string name = chosen ? chosen : "";
    if (name == "script") {
        std::unique_ptr<Ui> ui = MakeScriptUiFromEnvironment(setup);
        if (!ui && error) *error = "the script backend could not start (see above)";
        return ui;
    }
    if (name.empty() || name == "qt") {
        if (!desktopFactory) {
            if (error) *error = "this build of Kiv has no desktop backend; set KIV_UI=script";
            return nullptr;
        }
        std::unique_ptr<Ui> ui = desktopFactory(setup);
        if (!ui && error) *error = "the desktop backend could not start";
        return ui;
    }
    if (error) *error = "KIV_UI names no backend: " + name + " (script or qt)";
    return nullptr;
}

}  // namespace kiv
