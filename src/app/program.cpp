#include "app/program.h"

#include "platform/ui/ui.h"
#include "resources/caption.h"

namespace kiv {

namespace {

void TellOutOfMemory(Ui& ui, WindowHandle owner) {
    ui.MessageBox(owner, "It Appears You Ran Out Of Memory", kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
}

}  // namespace

Program::operator Store() {
    return Store(platform.files, platform.clock, store, settings.Options.SortByDate != 0,
                 [this](WindowHandle owner) { TellOutOfMemory(ui(), owner); });
}

}  // namespace kiv
