/*
 * Connects the program object to its platform services and lends the store operations the state
 * they work on.
 */
#include "app/program.h"

#include "platform/profile.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"

namespace kiv {

namespace {

void TellOutOfMemory(Ui& ui, WindowHandle owner) {
    ui.MessageBox(owner, "It Appears You Ran Out Of Memory", kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
}

}  // namespace

void WireProgram(Program& kiv, const ProgramParts& parts, std::unique_ptr<Profile>& desktopProfile) {
    // Cleared first: the next assignment destroys a profile kept from an earlier wiring, and the
    // pointer would dangle.
    kiv.platform.desktopProfile = nullptr;
    desktopProfile = parts.ui->OpenDesktopProfile();
    if (!desktopProfile) desktopProfile = MakeDesktopProfile();
    // The two services not listed become null, so they must be set after this call.
    kiv.platform = Platform{parts.files, parts.privateProfile, desktopProfile.get(), parts.clock,
                            parts.ui,    parts.systemDate};
}

Program::operator Store() {
    // The callback holds this, so the Store must not outlive the program.
    return Store(platform.files, platform.clock, store, settings.Options.SortByDate != 0,
                 [this](WindowHandle owner) { TellOutOfMemory(ui(), owner); });
}

}  // namespace kiv
