// The day's desktop notification: what today's check would show, told in one notification
// of the desktop's service, once a day per data folder. The window program sends it at
// start-up and when the day turns; "kiv notify" sends it without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/program.h"
#include "events/todays_items.h"
#include "platform/notifications.h"

namespace kiv {

// The keys of the notification's actions.
inline constexpr const char* kShowAction = "show";
inline constexpr const char* kDismissAction = "dismiss";

// "Kiv: 2 events today and 1 tickler": the notification's summary, the tray's tooltip.
std::string DaySummary(const TodaysItems& items);

// The notification of the day's items as the service's capabilities allow it; nothing when
// nothing is due, pending or tickled.
std::optional<Notification> ComposeDayNotification(const TodaysItems& items, const NotifyCapabilities& caps);

// Whether an answer to the notification means "show today's check": the "Show" action, or
// a click on the notification itself (the service's "default" action).
bool AsksToShow(const NotifyAnswer& answer);

enum class AnnounceResult {
    Sent,          // the notification was sent; id names it
    NothingToSay,  // nothing due, pending or tickled today
    Announced,     // today was announced already
    Failed,        // no service, no bus, a refusal, or the folder's files: why says which
};

struct Announcement {
    AnnounceResult result = AnnounceResult::Failed;
    std::uint32_t id = 0;
    bool actions = false;  // the service shows the actions, so an answer may come
    std::string why;       // UTF-8
};

// Announces the day of today's date, unless it was announced already: collects the day's
// items, asks the service what it shows, marks the day announced under the data folder's
// lock and sends the notification; a send that failed leaves the day unannounced. Without
// offerActions the notification has no actions (no one would be there to answer them).
Announcement AnnounceToday(Program& kiv, NotificationService& service, bool offerActions = true);

}  // namespace kiv
