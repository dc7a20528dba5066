/*
 * Mirrors tray changes in the run's transcript and, when a real tray is there, on the desktop too;
 * the setup kept by ShowIcon decides whether the later calls do anything, so ShowIcon has to come
 * first.
 */
#include "platform/automation/scripted_tray.h"

#include "platform/automation/script_driver.h"
#include "platform/automation/step_rules.h"

namespace kiv::script {

bool ScriptedTray::Available() { return driver_.HasTray(); }

bool ScriptedTray::ShowIcon(const TrayIconSetup& setup) {
    if (!Available()) return false;
    Keep(setup);
    std::string line = "tray " + QuotedItemText(setup.tooltip);
    for (const TrayMenuItem& item : setup.menu) line += " " + std::to_string(item.command);
    driver_.Line(line);
    if (desktop_ && desktop_->Available()) desktop_->ShowIcon(setup);
    return true;
}

void ScriptedTray::SetTooltip(const std::string& tooltip) {
    // An unchanged tooltip stops here, so repeating it adds no transcript line.
    if (!Shown() || Shown()->tooltip == tooltip) return;
    KeepTooltip(tooltip);
    driver_.Line("tray tooltip " + QuotedItemText(tooltip));
    if (desktop_ && desktop_->Shown()) desktop_->SetTooltip(tooltip);
}

void ScriptedTray::RemoveIcon() {
    if (!Shown()) return;
    Forget();
    driver_.Line("tray removed");
    if (desktop_) desktop_->RemoveIcon();
}

}  // namespace kiv::script
