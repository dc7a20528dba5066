#include "resources/caption.h"
#include "timelog/job_menu.h"

#include <string>

#include "app/program.h"
#include "platform/ui/ui.h"
#include "resources/menu_commands.h"

namespace kiv {

namespace {

void TellFailure(Program& kiv, WindowHandle owner, const std::string& text) {
    kiv.ui().MessageBox(owner, text, kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
}

}  // namespace

void RefreshJobMenu(Program& kiv, WindowHandle mainWindow) {
    kiv.ui().SendMessage(mainWindow, WM_COMMAND, CmdRefreshMenu, 0);
}

void RefreshComputerLine(Program& kiv, WindowHandle mainWindow) {
    kiv.ui().SendMessage(mainWindow, WM_COMMAND, CmdRefreshComputerLine, 0);
}

void RefreshWorkLine(Program& kiv, WindowHandle mainWindow) {
    kiv.ui().SendMessage(mainWindow, WM_COMMAND, CmdRefreshWorkLine, 0);
}

void TellTimeNotLogged(Program& kiv, WindowHandle owner) { TellFailure(kiv, owner, "Your Time Was NOT Logged"); }
void TellClientNotSaved(Program& kiv, WindowHandle owner) { TellFailure(kiv, owner, "Your Client Was NOT Saved"); }
void TellClientNotDeleted(Program& kiv, WindowHandle owner) { TellFailure(kiv, owner, "Your Client Was NOT Deleted"); }

}  // namespace kiv
