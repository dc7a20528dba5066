#include "platform/ui/dialogs.h"

#include "platform/ui/ui.h"

namespace kiv {

int RunGuardedDialog(Ui& ui, DialogGuards& guards, GuardSlot slot, std::string_view templateName, WindowHandle owner,
                     DialogProc proc, int resultWhenTaken, LParam initParam) {
    GuardHold hold(guards, slot);
    if (!hold.Held()) return resultWhenTaken;
    int result = ui.DialogBox(templateName, owner, std::move(proc), initParam);
    // A dialog that could not be made was not confirmed: its runner reports 0, never the
    // failure value, which callers testing for non-zero would take for a confirmation.
    return result == kDialogFailed ? 0 : result;
}

}  // namespace kiv
