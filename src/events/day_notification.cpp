/*
 * Tells the user once a day, through the desktop's notification service, which events and ticklers
 * today brings. AnnounceToday collects the items, asks the service what it can show, composes the
 * text, claims the day and only then sends. Because the claim comes before the send, two copies of
 * Kiv starting together cannot both announce the day; a refused send gives the claim back. Each
 * early return leaves the result at Failed, with the reason in why, unless it sets another.
 */
#include "events/day_notification.h"

#include "platform/autostart.h"
#include "platform/files.h"
#include "platform/ui/ansi_text.h"
#include "store/announced_day.h"
#include "store/category.h"
#include "store/event_file.h"

namespace kiv {

namespace {

std::string Counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A due item reads "today" whatever its daysAhead; otherwise 1 gives "in 1 day" and 3 gives "in 3
// days".
std::string WhenText(const TodaysEvent& item) {
    if (item.due || item.daysAhead == 0) return "today";
    return "in " + Counted(static_cast<std::size_t>(item.daysAhead), "day", "days");
}

// 5 and above is critical, 3 and 4 are normal, and everything lower, 0 included, is low.
std::uint8_t UrgencyOf(int priority) {
    if (priority >= 5) return kUrgencyCritical;
    if (priority >= 3) return kUrgencyNormal;
    return kUrgencyLow;
}

// The icon a category is installed under in the icon theme; Kiv's own for none.
std::string IconOfCategory(std::uint16_t category) {
    std::string name(EventCategoryIcon(category));
    if (name.empty()) return kDesktopId;
    // Only A to Z are changed, without the locale, so the icon name comes out the same on every
    // system.
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return std::string(kDesktopId) + "-" + name;
}

}  // namespace

std::string DaySummary(const TodaysItems& items) {
    if (items.events.empty() && items.ticklers.empty()) return "Kiv: nothing due today";
    if (items.events.empty()) return "Kiv: " + Counted(items.ticklers.size(), "tickler", "ticklers") + " today";
    std::string summary = "Kiv: " + Counted(items.events.size(), "event", "events") + " today";
    if (!items.ticklers.empty()) summary += " and " + Counted(items.ticklers.size(), "tickler", "ticklers");
    return summary;
}

std::optional<Notification> ComposeDayNotification(const TodaysItems& items, const NotifyCapabilities& caps) {
    if (items.events.empty() && items.ticklers.empty()) return std::nullopt;
    Notification n;
    n.appName = "Kiv";
    n.desktopEntry = kDesktopId;
    n.summary = DaySummary(items);
    // Conversion to UTF-8 comes first, then escaping, and that only for a service that reads
    // markup: another one would show the user a literal "&amp;".
    auto text = [&caps](std::string_view ansi) {
        std::string utf8 = AnsiToUtf8(ansi);
        return caps.bodyMarkup ? EscapeMarkupText(utf8) : utf8;
    };
    std::string body;
    auto addLine = [&body](const std::string& line) { body += (body.empty() ? "" : "\n") + line; };
    // The first event of the highest priority gives the icon; ticklers have no priority.
    const TodaysEvent* chief = nullptr;
    for (const TodaysEvent& item : items.events) {
        addLine(WhenText(item) + ": " + text(item.event.notice));
        // The strict comparison keeps the earlier event on a tie: of priorities 2, 5, 5 the second
        // event is chosen.
        if (!chief || item.event.priority > chief->event.priority) chief = &item;
    }
    for (const std::string& tickler : items.ticklers) addLine(text(tickler));
    n.body = body;
    n.urgency = chief ? UrgencyOf(chief->event.priority) : kUrgencyLow;
    n.icon = chief ? IconOfCategory(chief->event.category) : std::string(kDesktopId);
    if (caps.actions) n.actions = {{kShowAction, "Show"}, {kDismissAction, "Dismiss"}};
    return n;
}

bool AsksToShow(const NotifyAnswer& answer) { return answer.action == kShowAction || answer.action == "default"; }

Announcement AnnounceToday(Program& kiv, NotificationService& service, bool offerActions) {
    Announcement out;
    Date today = ReadToday(kiv);
    // An early way out that saves the collecting and the talk with the service; ClaimDay still
    // decides, since another copy may announce the day in between.
    if (ReadAnnouncedDay(kiv.files()) == today) {
        out.result = AnnounceResult::Announced;
        return out;
    }
    if (!kiv.files().Exists(kEventFileName)) {
        out.why = "there is no event file kiv.d8a here";
        return out;
    }
    TodaysItems items = CollectTodaysItems(kiv, today);
    std::optional<NotifyCapabilities> caps = service.Capabilities(&out.why);
    if (!caps) {
        out.why = "no notification service: " + out.why;
        return out;
    }
    // Narrowed before composing, because ComposeDayNotification adds the actions from caps alone.
    caps->actions = caps->actions && offerActions;
    std::optional<Notification> n = ComposeDayNotification(items, *caps);
    if (!n) {
        out.result = AnnounceResult::NothingToSay;
        return out;
    }
    std::optional<Date> previous;
    // Claimed only once there is something to say: a day without items stays unmarked, so an event
    // added later that day can still be announced.
    switch (ClaimDay(kiv.files(), today, &previous)) {
    case DayClaim::Claimed: break;
    case DayClaim::Announced: out.result = AnnounceResult::Announced; return out;
    case DayClaim::Busy: out.why = "another copy of Kiv keeps the data folder locked"; return out;
    case DayClaim::Failed: out.why = std::string("cannot write ") + kAnnouncedDayFileName; return out;
    }
    std::optional<std::uint32_t> id = service.Send(*n, &out.why);
    if (!id) {
        // previous, handed to ClaimDay above, goes back here so that a later try finds the day
        // unannounced.
        GiveBackDay(kiv.files(), today, previous);
        out.why = "the notification service refused: " + out.why;
        return out;
    }
    out.result = AnnounceResult::Sent;
    out.id = *id;
    out.actions = !n->actions.empty();
    return out;
}

}  // namespace kiv
