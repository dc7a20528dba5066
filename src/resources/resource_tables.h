// The tables behind the lookups of resources.h, one function per source file. Each returns
// a function-local static, so the data is built on first use and nothing depends on the
// order of static initialisation or on the linker keeping an unreferenced object.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/templates.h"

namespace kiv {

// The id of a control that nothing refers to (a label, a frame, the about box's lines).
inline constexpr int kStaticId = -1;

// Dialog styles: a modal pop-up with caption and modal frame, with or without the system
// menu (whose Close sends id 2, as Escape does).
inline constexpr std::uint32_t kModalDialog = DS_CAPTION | DS_MODALFRAME | DS_SYSMENU;
inline constexpr std::uint32_t kModalDialogNoMenu = DS_CAPTION | DS_MODALFRAME;

// Control flags that go together.
inline constexpr std::uint32_t kButtonFlags = CF_TABSTOP;
inline constexpr std::uint32_t kFirstButtonFlags = CF_GROUP | CF_TABSTOP;
inline constexpr std::uint32_t kEditFlags = CF_TABSTOP | CF_BORDER | CF_AUTOHSCROLL;
// A list of fixed-pitch lines in the order added, telling its dialog of selection changes.
inline constexpr std::uint32_t kLineListFlags =
    CF_GROUP | CF_TABSTOP | CF_BORDER | CF_VSCROLL | CF_NOTIFY | CF_FIXEDFONT;

const std::vector<DialogTemplate>& SettingsDialogTemplates();  // dialogs_settings.cpp
const std::vector<DialogTemplate>& EventDialogTemplates();     // dialogs_events.cpp
const std::vector<DialogTemplate>& EventEntryDialogTemplates(); // dialogs_event_entry.cpp
const std::vector<DialogTemplate>& CalendarDialogTemplates();  // dialogs_calendar.cpp
const std::vector<DialogTemplate>& TicklerDialogTemplates();   // dialogs_ticklers.cpp
const std::vector<DialogTemplate>& TimeLogDialogTemplates();   // dialogs_timelog.cpp
const std::vector<DialogTemplate>& PrintDialogTemplates();     // dialogs_print.cpp
const std::vector<DialogTemplate>& CommonDialogTemplates();    // dialogs_common.cpp

const std::vector<MenuTemplate>& MenuTemplates();  // menus.cpp

// The PNG files of src/resources/icons, embedded by the build (a generated source file).
const std::vector<IconResource>& EmbeddedIcons();

}  // namespace kiv
