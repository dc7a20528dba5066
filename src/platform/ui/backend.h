// Choosing and creating a UI backend.
//
// KIV_UI=script selects the script backend (always built into kiv_platform); KIV_UI=qt, or
// nothing, the desktop backend, which the program hands in as a factory when it was built
// with one (kiv_qt defines MakeQtUi). The backend gets the program's clock: the script
// backend moves it on `wait` steps when it is a FakeClock (KIV_CLOCK), and fires due timers.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/resources.h"
#include "platform/ui/ui.h"

namespace kiv {

class Clock;
class FaultyFiles;

struct UiSetup {
    Clock* clock = nullptr;    // the program's clock; outlives the Ui
    ResourceLookup resources;  // dialog templates, menus and icons
    int argc = 0;              // the command line, for a desktop toolkit that wants it
    char** argv = nullptr;
    // In a scripted run, the fault seam in front of the program's record files, which the
    // script's `files` steps set; outlives the Ui.
    FaultyFiles* fileFaults = nullptr;
};

using UiFactory = std::unique_ptr<Ui> (*)(const UiSetup& setup);

// The script backend as the environment describes it (KIV_SCRIPT, KIV_TRANSCRIPT; see
// docs/automation.md). On a script that cannot be read it writes why to standard error
// and returns nullptr. Defined in src/platform/script/.
std::unique_ptr<Ui> MakeScriptUiFromEnvironment(const UiSetup& setup);

// A backend for runs that show nothing, such as the command-line verbs: the script backend
// with no steps and a transcript kept in memory. Anything that would need the user's answer
// ends the run as a stopped script does. Defined in src/platform/script/.
std::unique_ptr<Ui> MakeHeadlessUi(const UiSetup& setup);

// The desktop backend on Qt; defined by kiv_qt (src/platform/qt/), which only programs
// built with Qt link.
std::unique_ptr<Ui> MakeQtUi(const UiSetup& setup);

// True when KIV_UI asks for the desktop backend ("qt", or nothing).
bool DesktopBackendChosen();

// The backend KIV_UI names: "script" gives MakeScriptUiFromEnvironment; "qt" or unset gives
// desktopFactory (nullptr when the program has none). nullptr with the reason in error when
// no backend can be made.
std::unique_ptr<Ui> MakeUiFromEnvironment(const UiSetup& setup, UiFactory desktopFactory, std::string* error);

}  // namespace kiv
