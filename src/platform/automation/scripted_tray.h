// The tray of a scripted run, on either backend: the script says whether the desktop has a
// tray (`tray on`), the transcript shows the icon and its tooltip, and `tray click` and
// `tray menu N` steps act on it. A real tray, when the backend has one, shows the icon too.
#pragma once

#include "platform/ui/tray.h"

namespace kiv::script {

class ScriptDriver;

class ScriptedTray : public Tray {
public:
    ScriptedTray(ScriptDriver& driver, Tray* desktop) : driver_(driver), desktop_(desktop) {}

    bool Available() override;
    bool ShowIcon(const TrayIconSetup& setup) override;
    void SetTooltip(const std::string& tooltip) override;
    void RemoveIcon() override;

private:
    ScriptDriver& driver_;
    Tray* desktop_;
};

}  // namespace kiv::script
