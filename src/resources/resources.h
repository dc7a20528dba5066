// Kiv's resources: the dialog templates, the two menu bars and the icons, found by name.
// Names match without regard to case, so "dlg_about" finds DLG_ABOUT and "prog_icon" finds
// PROG_ICON. Every lookup answers nullptr for a name Kiv has no resource of. The data lives
// for the whole run.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/resources.h"
#include "platform/ui/templates.h"

namespace kiv {

const DialogTemplate* FindDialogTemplate(std::string_view name);
const std::vector<const DialogTemplate*>& AllDialogTemplates();

// AMENU and JOBMENU.
const MenuTemplate* FindMenuTemplate(std::string_view name);
const std::vector<const MenuTemplate*>& AllMenuTemplates();

// The category icons, PROG_ICON and LOGO: 32 x 32 PNG pictures.
const IconResource* FindIcon(std::string_view name);
const std::vector<const IconResource*>& AllIcons();

// The lookup of every resource above, as a backend takes it: the program and its tests
// hand this one to the UI.
ResourceLookup KivResources();

}  // namespace kiv
