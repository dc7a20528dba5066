// The desktop's notification service (org.freedesktop.Notifications on the session bus):
// what it can show, a notification sent to it, and what the user did with it. Over sd-bus,
// loaded when Kiv first notifies, so that runs which never notify load nothing for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiv {

// What the service says it can show (its capabilities).
struct NotifyCapabilities {
    bool actions = false;
    bool body = false;
    bool bodyMarkup = false;
};

inline constexpr std::uint8_t kUrgencyLow = 0;
inline constexpr std::uint8_t kUrgencyNormal = 1;
inline constexpr std::uint8_t kUrgencyCritical = 2;

// One notification as it is sent; every text UTF-8.
struct Notification {
    std::string appName;
    std::string icon;  // an icon theme name
    std::string summary;
    std::string body;  // escaped already when the service takes markup
    std::uint8_t urgency = kUrgencyNormal;
    std::string desktopEntry;                                  // the sender's desktop ID
    std::vector<std::pair<std::string, std::string>> actions;  // key, label
};

// What became of a notification sent: an action chosen (its key), or closed without one.
struct NotifyAnswer {
    std::uint32_t id = 0;
    bool closed = false;  // the notification is gone (closed, expired or dismissed)
    std::string action;   // the key of the action the user chose, when one was chosen
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Reaches the service and asks what it can show. Nothing, with the reason in error,
    // when there is no bus or nothing answers there.
    virtual std::optional<NotifyCapabilities> Capabilities(std::string* error) = 0;
    // Sends the notification; its id, or nothing with the reason in error.
    virtual std::optional<std::uint32_t> Send(const Notification& notification, std::string* error) = 0;
    // The answers that came for notifications sent, waiting up to waitMs for the first one
    // (0: only those there already). Never blocks longer; empty when none came.
    virtual std::vector<NotifyAnswer> Answers(int waitMs) = 0;
};

// The service on the bus at busAddress (a D-Bus address), or on the session bus when
// busAddress is empty. The bus is opened at the first call.
std::unique_ptr<NotificationService> MakeNotificationService(std::string busAddress);

// The service where Kiv sends its notifications: on the bus KIV_NOTIFY_BUS names, else the
// session bus. A scripted run (KIV_SCRIPT) without KIV_NOTIFY_BUS gets none (null), so
// that a test never reaches the desktop's real service.
std::unique_ptr<NotificationService> MakeNotificationServiceFromEnvironment();

}  // namespace kiv
