// The main window's layout: two panels side by side, the clock inside the right one, and one
// to three status lines below them. Plain arithmetic on the measured font metrics.
#pragma once

#include "app/app_state.h"
#include "platform/ui/ui.h"

namespace kiv {

struct Program;

// The layout for the given metrics and status lines.
MainWindowLayout LayOutMainWindow(const LayoutInputs& inputs);

// Recomputes kiv.app.Layout from the measured fonts, the four system metrics read afresh and
// the status lines now shown (ComputerLog on, a client logged on). Measures no font.
void ComputeLayout(Program& kiv);

// Gives the main window the computed outer size, keeping its place.
void SetMainWindowSize(Program& kiv, WindowHandle window);

}  // namespace kiv
