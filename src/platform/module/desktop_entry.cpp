// The entry point of the desktop module kiv-desktop.so (see platform/desktop_module.h).
#include "platform/desktop_module.h"

extern "C" __attribute__((visibility("default"))) kiv::UiFactory kiv_desktop_ui_factory() {
    return &kiv::MakeQtUi;
}
