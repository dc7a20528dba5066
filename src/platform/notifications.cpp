// org.freedesktop.Notifications over sd-bus. The signals that answer a notification
// (ActionInvoked, NotificationClosed) are matched before the first Notify is sent: a
// service may send them before its reply, and they must not be missed.
#include "platform/notifications.h"

#include <poll.h>

#include <cstdlib>
#include <ctime>

#include "platform/sd_bus_library.h"

namespace kiv {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kObject = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A notification service answers at once; one that does not is taken as missing, so that
// neither the window program nor a daily check hangs on it.
constexpr std::uint64_t kCallTimeoutUsec = 5ULL * 1000 * 1000;

// The text a failed call reports: the message the service sent, else the error's name, else the
// text for r. The last covers failures on this side, such as a request that could not be built,
// where the sd_bus_error is still empty.
std::string BusErrorText(const sd_bus_error& error, int r) {
    if (error.message && *error.message) return error.message;
    if (error.name && *error.name) return error.name;
    return BusErrnoText(r);
}

class BusNotifications : public NotificationService {
public:
    explicit BusNotifications(std::string address) : address_(std::move(address)) {}
    ~BusNotifications() override { Disconnect(); }

    // Each bus step runs only while r is not negative, so the code of the first failure is the one
    // that reaches error. On success the connection stays open, and later Send and Answers calls
    // use it.
    std::optional<NotifyCapabilities> Capabilities(std::string* error) override {
        if (!Connect(error)) return std::nullopt;
        sd_bus_error busError{};  // SD_BUS_ERROR_NULL, without its C compound literal
        sd_bus_message* request = nullptr;
        sd_bus_message* reply = nullptr;
        int r = Sd().sd_bus_message_new_method_call(bus_, &request, kService, kObject, kInterface, "GetCapabilities");
        if (r >= 0) r = Sd().sd_bus_call(bus_, request, kCallTimeoutUsec, &busError, &reply);
        char** names = nullptr;
        // The array and each string in it now belong to this method, which is why both the strings
        // and the array are freed below.
        if (r >= 0) r = Sd().sd_bus_message_read_strv(reply, &names);
        std::optional<NotifyCapabilities> caps;
        bool disconnect = false;
        if (r >= 0) {
            // Set before the loop, so that a service listing no capabilities gives a struct of
            // falses; nullopt is kept for failure.
            caps.emplace();
            for (char** name = names; name && *name; ++name) {
                std::string n = *name;
                caps->actions = caps->actions || n == "actions";
                caps->body = caps->body || n == "body";
                caps->bodyMarkup = caps->bodyMarkup || n == "body-markup";
                std::free(*name);
            }
            std::free(names);
        } else {
            if (error) *error = BusErrorText(busError, r);
            // The next day's try reaches a service (or a bus) that has come since.
            disconnect = true;
        }
        Sd().sd_bus_error_free(&busError);
        Sd().sd_bus_message_unref(reply);
        Sd().sd_bus_message_unref(request);
        // Waits until the error, the reply and the request are released: the messages hold
        // references to the bus that is closed here.
        if (disconnect) Disconnect();
        return caps;
    }

    // Builds the request in the order of Notify's arguments, which the service checks by
    // signature; a step moved or left out would make the call invalid. The id returned is the one
    // that later answers carry. A failure here leaves the bus open, unlike one in Capabilities.
    std::optional<std::uint32_t> Send(const Notification& n, std::string* error) override {
        if (!Connect(error)) return std::nullopt;
        sd_bus_error busError{};  // SD_BUS_ERROR_NULL, without its C compound literal
        sd_bus_message* request = nullptr;
        sd_bus_message* reply = nullptr;
        int r = Sd().sd_bus_message_new_method_call(bus_, &request, kService, kObject, kInterface, "Notify");
        // The 0u is the id of a notification to replace; 0 asks for a new one. Each letter of
        // "susss" must match the type of its argument, since the compiler does not check them.
        if (r >= 0)
            r = Sd().sd_bus_message_append(request, "susss", n.appName.c_str(), 0u, n.icon.c_str(), n.summary.c_str(),
                                           n.body.c_str());
        // Actions travel as one flat list of strings, key then label, so two actions make four
        // strings. Without actions the container is still sent, empty.
        if (r >= 0) r = Sd().sd_bus_message_open_container(request, 'a', "s");
        for (const auto& [key, label] : n.actions) {
            if (r >= 0) r = Sd().sd_bus_message_append(request, "ss", key.c_str(), label.c_str());
        }
        if (r >= 0) r = Sd().sd_bus_message_close_container(request);
        if (r >= 0) r = Sd().sd_bus_message_open_container(request, 'a', "{sv}");
        // The specification has urgency as a byte, hence "y" and not an integer type.
        if (r >= 0) r = Sd().sd_bus_message_append(request, "{sv}", "urgency", "y", n.urgency);
        if (r >= 0 && !n.desktopEntry.empty())
            r = Sd().sd_bus_message_append(request, "{sv}", "desktop-entry", "s", n.desktopEntry.c_str());
        if (r >= 0) r = Sd().sd_bus_message_close_container(request);
        // An expiry time of -1 leaves it to the service how long the notification stays.
        if (r >= 0) r = Sd().sd_bus_message_append(request, "i", -1);
        if (r >= 0) r = Sd().sd_bus_call(bus_, request, kCallTimeoutUsec, &busError, &reply);
        std::uint32_t id = 0;
        if (r >= 0) r = Sd().sd_bus_message_read(reply, "u", &id);
        // The text is copied out before the error that owns it is freed on the next line.
        if (r < 0 && error) *error = BusErrorText(busError, r);
        Sd().sd_bus_error_free(&busError);
        Sd().sd_bus_message_unref(reply);
        Sd().sd_bus_message_unref(request);
        if (r < 0) return std::nullopt;
        return id;
    }

    // OnAction and OnClosed run inside sd_bus_process and fill answers_; this method pumps the bus
    // until something is there or the time is up. Signals that arrived while Send waited for its
    // reply were queued by sd-bus and are delivered here. Without a connection it returns at once,
    // whatever waitMs is.
    std::vector<NotifyAnswer> Answers(int waitMs) override {
        std::vector<NotifyAnswer> answers;
        if (!bus_) return answers;
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            int r;
            // sd_bus_process does one piece of work at a time, and a positive result means there
            // may be more, so it is repeated until the queue is empty.
            while ((r = Sd().sd_bus_process(bus_, nullptr)) > 0) {
            }
            if (r < 0) break;  // the connection is gone: nothing more will come
            if (!answers_.empty() || waitMs <= 0) break;
            // Worked out anew each round, because the wait also ends for traffic that is no
            // answer. With waitMs 500 and 120 ms gone, 380 ms are left, passed on as 380000
            // microseconds.
            long left = waitMs - ElapsedMs(start);
            if (left <= 0) break;
            Sd().sd_bus_wait(bus_, static_cast<std::uint64_t>(left) * 1000);
        }
        // The swap leaves answers_ empty, so an answer is handed out once.
        answers.swap(answers_);
        return answers;
    }

private:
    // The nanosecond part may be negative and still add up: from 10.9 s to 12.1 s gives 2000 - 800
    // = 1200 ms.
    static long ElapsedMs(const timespec& start) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    }

    // The unref functions return null, so the members are reset as they are released and the next
    // Connect starts afresh. A second call does nothing.
    void Disconnect() {
        if (!bus_) return;
        actionSlot_ = Sd().sd_bus_slot_unref(actionSlot_);
        closedSlot_ = Sd().sd_bus_slot_unref(closedSlot_);
        bus_ = Sd().sd_bus_flush_close_unref(bus_);
    }

    // bus_ is set only once both matches are in place, so a non-null bus_ means that answers are
    // being listened for.
    bool Connect(std::string* error) {
        if (bus_) return true;
        if (!Sd().loaded) {
            if (error) *error = "libsystemd.so.0 could not be loaded";
            return false;
        }
        sd_bus* bus = nullptr;
        int r = OpenBus(address_, false, &bus);
        if (r >= 0)
            r = Sd().sd_bus_match_signal(bus, &actionSlot_, kService, kObject, kInterface, "ActionInvoked", OnAction,
                                         this);
        if (r >= 0)
            r = Sd().sd_bus_match_signal(bus, &closedSlot_, kService, kObject, kInterface, "NotificationClosed",
                                         OnClosed, this);
        if (r < 0) {
            if (error) *error = "no session bus: " + BusErrnoText(r);
            // A slot that was not made yet is still null, which the unref function accepts.
            actionSlot_ = Sd().sd_bus_slot_unref(actionSlot_);
            closedSlot_ = Sd().sd_bus_slot_unref(closedSlot_);
            Sd().sd_bus_flush_close_unref(bus);
            return false;
        }
        bus_ = bus;
        return true;
    }

    // self is the object Connect passed with the match. The key points into the message, so it is
    // copied. Returning 0 lets sd-bus go on to other handlers.
    static int OnAction(sd_bus_message* m, void* self, sd_bus_error*) {
        NotifyAnswer answer;
        const char* key = nullptr;
        if (Sd().sd_bus_message_read(m, "us", &answer.id, &key) < 0) return 0;
        answer.action = key ? key : "";
        static_cast<BusNotifications*>(self)->answers_.push_back(answer);
        return 0;
    }

    // The reason is read only to follow the signal's signature and is then dropped. A notification
    // can give two answers, one for its action and one for its closing.
    static int OnClosed(sd_bus_message* m, void* self, sd_bus_error*) {
        NotifyAnswer answer;
        std::uint32_t reason = 0;
        if (Sd().sd_bus_message_read(m, "uu", &answer.id, &reason) < 0) return 0;
        answer.closed = true;
        static_cast<BusNotifications*>(self)->answers_.push_back(answer);
        return 0;
    }

    std::string address_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* actionSlot_ = nullptr;
    sd_bus_slot* closedSlot_ = nullptr;
    std::vector<NotifyAnswer> answers_;
};

}  // namespace

std::unique_ptr<NotificationService> MakeNotificationService(std::string busAddress) {
    return std::make_unique<BusNotifications>(std::move(busAddress));
}

// An empty KIV_NOTIFY_BUS counts as unset, while KIV_SCRIPT counts even when empty. The bus is
// looked at first, so a scripted run that names one does get a service.
std::unique_ptr<NotificationService> MakeNotificationServiceFromEnvironment() {
    const char* bus = std::getenv("KIV_NOTIFY_BUS");
    if (bus && *bus) return MakeNotificationService(bus);
    if (std::getenv("KIV_SCRIPT")) return nullptr;
    return MakeNotificationService("");
}

}  // namespace kiv
