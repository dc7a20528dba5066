/*
 * Links the main window to the desktop: day notifications, the tray icon and requests from later
 * starts of the program. Answers and requests are collected on timers. Both can set CheckPending,
 * which becomes one Check Date command as soon as the window is enabled.
 */
#include "app/desktop_links.h"

#include "events/day_notification.h"
#include "platform/files.h"
#include "store/event_file.h"
#include "platform/single_instance.h"
#include "settings/options.h"
#include "platform/ui/ui.h"
#include "resources/menu_commands.h"

namespace kiv {

void AnnounceDayFromWindow(Program& kiv, WindowHandle window) {
    if (!kiv.platform.notifications) return;
    // A start that checks the date and quits is gone before anyone could click "Show".
    bool staying = kiv.settings.Options.Display != CheckThenQuit;
    Announcement said = AnnounceToday(kiv, *kiv.platform.notifications, staying);
    // Without actions there is no button to answer, so nothing is awaited and no timer starts.
    if (said.result != AnnounceResult::Sent || !said.actions) return;
    // TakeNotifyAnswers matches answers against this id; 0 means none is awaited.
    kiv.app.AwaitedNotification = said.id;
    kiv.ui().SetTimer(window, kNotifyAnswerTimer, kNotifyAnswerInterval);
}

namespace {

// Today's check, asked for by "Show" or by a daily check, runs once no dialog is open (the
// window is enabled again), from the main loop, as the Check Date command does.
void PostPendingCheck(Program& kiv, WindowHandle window) {
    // While a dialog disables the window the flag stays set, and a later call tries again.
    if (!kiv.app.CheckPending || !kiv.ui().IsWindowEnabled(window)) return;
    // Cleared before posting, so the next tick does not post a second check.
    kiv.app.CheckPending = false;
    kiv.ui().PostMessage(window, WM_COMMAND, CmdCheckDate, 0);
}

}  // namespace

void TakeNotifyAnswers(Program& kiv, WindowHandle window) {
    if (kiv.platform.notifications && kiv.app.AwaitedNotification != 0) {
        for (const NotifyAnswer& answer : kiv.platform.notifications->Answers(0)) {
            // Answers to other notifications, such as an earlier one, are passed over.
            if (answer.id != kiv.app.AwaitedNotification) continue;
            if (AsksToShow(answer)) kiv.app.CheckPending = true;
            // Showing, closing or any named action ends the wait; only the first also asks for the
            // check.
            if (AsksToShow(answer) || answer.closed || !answer.action.empty()) {
                kiv.app.AwaitedNotification = 0;
                break;
            }
        }
    }
    PostPendingCheck(kiv, window);
    // The timer outlives the answer while a check is still held back by a dialog, since its ticks
    // do the retrying.
    if (kiv.app.AwaitedNotification == 0 && !kiv.app.CheckPending) kiv.ui().KillTimer(window, kNotifyAnswerTimer);
}

namespace {

// Without an event file the items are not collected and the bare name is shown.
std::string TodaysTooltip(Program& kiv) {
    if (!kiv.files().Exists(kEventFileName)) return "Kiv";
    return DaySummary(CollectTodaysItems(kiv, ReadToday(kiv)));
}

}  // namespace

// False when there is no usable tray or the icon could not be shown.
bool ShowInTray(Program& kiv, WindowHandle window) {
    Tray* tray = kiv.ui().GetTray();
    if (!tray || !tray->Available()) return false;
    TrayIconSetup setup;
    setup.window = window;
    setup.iconName = "PROG_ICON";
    setup.tooltip = TodaysTooltip(kiv);
    setup.clickCommand = CmdShowWindow;
    setup.menu = {{CmdShowWindow, "&Show"}, {CmdCheckDate, "&Check Date"}, {CmdClose, "&Quit"}};
    return tray->ShowIcon(setup);
}

void RefreshTrayTooltip(Program& kiv) {
    Tray* tray = kiv.ui().GetTray();
    // The day's items are gathered only while the icon is shown, as this runs after every command.
    if (tray && tray->Shown()) tray->SetTooltip(TodaysTooltip(kiv));
}

void RemoveTrayIcon(Program& kiv) {
    if (Tray* tray = kiv.ui().GetTray()) tray->RemoveIcon();
}

void ListenForLaterStarts(Program& kiv, WindowHandle window) {
    if (kiv.platform.instance) kiv.ui().SetTimer(window, kInstanceTimer, kInstanceInterval);
}

void TakeLaterStarts(Program& kiv, WindowHandle window) {
    if (!kiv.platform.instance) return;
    for (const InstanceRequest& request : kiv.platform.instance->TakeRequests(0)) {
        // Several check requests in one batch set the same flag and so give one check.
        if (request.kind == InstanceRequest::Kind::Check) kiv.app.CheckPending = true;
        else kiv.ui().ShowWindow(window, ShowCommand::ShowNormal);
    }
    // Called even when no request came, to retry a check left pending earlier.
    PostPendingCheck(kiv, window);
}

}  // namespace kiv
