// Setting the system date: on the fake clock, or through systemd-timedated's SetTime over
// sd-bus. The move is sent as a difference (relative) computed from one reading of the
// clock, so the seconds that pass during the call (a password prompt) are not lost.
#include "platform/system_date.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/clock.h"
#include "platform/sd_bus_library.h"
#include "platform/ui/ansi_text.h"

namespace kiv {
namespace {

constexpr const char* kTimeService = "org.freedesktop.timedate1";
constexpr const char* kTimeObject = "/org/freedesktop/timedate1";
// Long enough for the user to read the authentication agent's prompt and type a password;
// sd-bus's own default (25 s) is not.
constexpr std::uint64_t kSetTimeTimeoutUsec = 300ULL * 1000 * 1000;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool DayExists(int year, int month, int day) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return day <= (month == 2 && IsLeap(year) ? 29 : kDays[month - 1]);
}

class FakeClockDate : public SystemDate {
public:
    explicit FakeClockDate(FakeClock& clock) : clock_(clock) {}
    DateAnswer SetDate(int year, int month, int day, const WhileWaiting&) override {
        if (!clock_.SetDate(year, month, day)) return {DateRefusal::NoSuchDate, ""};
        return {};
    }

private:
    FakeClock& clock_;
};

// How often the program gets to paint while the service has not answered.
constexpr std::uint64_t kWaitSliceUsec = 50 * 1000;

// The bus, the request and the pending call, released however the call ends; and the
// answer once it has come (an error the bus makes up itself, on a time-out or a lost
// connection, comes the same way).
struct BusCall {
    sd_bus* bus = nullptr;
    sd_bus_message* request = nullptr;
    sd_bus_slot* slot = nullptr;
    bool answered = false;
    std::string errorName;  // empty: the call succeeded
    std::string errorMessage;

    ~BusCall() {
        Sd().sd_bus_slot_unref(slot);
        Sd().sd_bus_message_unref(request);
        Sd().sd_bus_flush_close_unref(bus);
    }
};

int OnSetTimeAnswer(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto& call = *static_cast<BusCall*>(userdata);
    call.answered = true;
    if (const sd_bus_error* error = Sd().sd_bus_message_get_error(reply)) {
        call.errorName = error->name ? error->name : "org.freedesktop.DBus.Error.Failed";
        call.errorMessage = error->message ? error->message : "";
    }
    return 0;
}

std::string ErrnoText(int r) { return Utf8ToAnsi(BusErrnoText(r)); }

class TimeServiceDate : public SystemDate {
public:
    explicit TimeServiceDate(std::string address) : address_(std::move(address)) {}

    DateAnswer SetDate(int year, int month, int day, const WhileWaiting& whileWaiting) override {
        if (!DayExists(year, month, day)) return {DateRefusal::NoSuchDate, ""};
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0) return {DateRefusal::Failed, ErrnoText(errno)};
        std::optional<std::int64_t> move = SecondsToSameTimeOn(now.tv_sec, year, month, day);
        if (!move) return {DateRefusal::NoSuchDate, ""};
        return SendMove(*move * 1000000, whileWaiting);
    }

private:
    DateAnswer SendMove(std::int64_t usec, const WhileWaiting& whileWaiting) {
        if (!Sd().loaded) return {DateRefusal::ServiceMissing, "libsystemd.so.0 could not be loaded"};
        BusCall call;
        int r = OpenBus(address_, true, &call.bus);
        if (r < 0) return {DateRefusal::ServiceMissing, ErrnoText(r)};
        r = Sd().sd_bus_message_new_method_call(call.bus, &call.request, kTimeService, kTimeObject, kTimeService,
                                                "SetTime");
        if (r >= 0) r = Sd().sd_bus_message_append(call.request, "xbb", usec, 1, 1);  // relative, interactive
        if (r >= 0) r = Sd().sd_bus_message_set_allow_interactive_authorization(call.request, 1);
        if (r < 0) return {DateRefusal::Failed, ErrnoText(r)};
        r = Sd().sd_bus_call_async(call.bus, &call.slot, call.request, OnSetTimeAnswer, &call, kSetTimeTimeoutUsec);
        if (r < 0) return {DateRefusal::Failed, ErrnoText(r)};
        if ((r = AwaitAnswer(call, whileWaiting)) < 0) return {DateRefusal::Failed, ErrnoText(r)};
        if (call.errorName.empty()) return {};
        std::string detail = Utf8ToAnsi(call.errorMessage.empty() ? call.errorName : call.errorMessage);
        return {RefusalOfBusError(call.errorName), detail};
    }

    // Handles the bus until the answer has come, letting the program paint in between.
    static int AwaitAnswer(BusCall& call, const WhileWaiting& whileWaiting) {
        while (!call.answered) {
            int r = Sd().sd_bus_process(call.bus, nullptr);
            if (r < 0) return r;
            if (r > 0 || call.answered) continue;
            r = Sd().sd_bus_wait(call.bus, kWaitSliceUsec);
            if (r < 0 && r != -EINTR) return r;
            if (whileWaiting) whileWaiting();
        }
        return 0;
    }

    std::string address_;
};

// What mktime makes of the broken-down time with the DST flag, and whether it is that
// very local time (and not one moved over a gap).
struct Resolved {
    std::time_t when = -1;
    bool exact = false;
};

Resolved Resolve(std::tm wanted, int isdst) {
    std::tm trial = wanted;
    trial.tm_isdst = isdst;
    Resolved out;
    out.when = std::mktime(&trial);
    std::tm back{};
    if (!localtime_r(&out.when, &back)) return {-1, false};
    out.exact = back.tm_year == wanted.tm_year && back.tm_mon == wanted.tm_mon && back.tm_mday == wanted.tm_mday &&
                back.tm_hour == wanted.tm_hour && back.tm_min == wanted.tm_min && back.tm_sec == wanted.tm_sec;
    return out;
}

}  // namespace

std::unique_ptr<SystemDate> MakeFakeClockDate(FakeClock& clock) { return std::make_unique<FakeClockDate>(clock); }

std::unique_ptr<SystemDate> MakeTimeServiceDate(std::string busAddress) {
    return std::make_unique<TimeServiceDate>(std::move(busAddress));
}

std::unique_ptr<SystemDate> MakeSystemDate(Clock& clock) {
    if (auto* fake = dynamic_cast<FakeClock*>(&clock)) return MakeFakeClockDate(*fake);
    const char* bus = std::getenv("KIV_TIME_BUS");
    return MakeTimeServiceDate(bus ? bus : "");
}

std::optional<std::int64_t> SecondsToSameTimeOn(std::time_t now, int year, int month, int day) {
    std::tm wanted{};
    if (!localtime_r(&now, &wanted)) return std::nullopt;
    wanted.tm_year = year - 1900;
    wanted.tm_mon = month - 1;
    wanted.tm_mday = day;
    // Asked with the DST flag unknown, mktime picks one of two readings of a doubled hour
    // by what it was asked before: so both readings are tried and the choice is Kiv's.
    Resolved unknown = Resolve(wanted, -1);
    Resolved summer = Resolve(wanted, 1);
    Resolved winter = Resolve(wanted, 0);
    std::optional<std::time_t> chosen;
    for (const Resolved& r : {unknown, summer, winter})
        if (r.exact && r.when != -1 && (!chosen || r.when < *chosen)) chosen = r.when;
    if (!chosen) {
        // The time does not exist that day: the later reading is the time moved on by the gap.
        for (const Resolved& r : {summer, winter})
            if (r.when != -1 && (!chosen || r.when > *chosen)) chosen = r.when;
    }
    if (!chosen) return std::nullopt;
    return static_cast<std::int64_t>(*chosen) - static_cast<std::int64_t>(now);
}

DateRefusal RefusalOfBusError(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, DateRefusal>, 7> kNames{{
        {"org.freedesktop.timedate1.AutomaticTimeSyncEnabled", DateRefusal::AutomaticSync},
        {"org.freedesktop.DBus.Error.AccessDenied", DateRefusal::RightsDenied},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", DateRefusal::RightsDenied},
        {"org.freedesktop.DBus.Error.ServiceUnknown", DateRefusal::ServiceMissing},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", DateRefusal::ServiceMissing},
        {"org.freedesktop.DBus.Error.UnknownObject", DateRefusal::ServiceMissing},
        {"org.freedesktop.DBus.Error.UnknownMethod", DateRefusal::ServiceMissing},
    }};
    for (const auto& [known, refusal] : kNames)
        if (name == known) return refusal;
    // The bus could not start the service (no systemd to start it on).
    if (name.starts_with("org.freedesktop.DBus.Error.Spawn.")) return DateRefusal::ServiceMissing;
    return DateRefusal::Failed;
}

namespace {
constexpr std::array<std::pair<DateRefusal, std::string_view>, 6> kRefusalWords{{
    {DateRefusal::None, "set"},
    {DateRefusal::NoSuchDate, "nosuchdate"},
    {DateRefusal::ServiceMissing, "missing"},
    {DateRefusal::RightsDenied, "denied"},
    {DateRefusal::AutomaticSync, "automatic"},
    {DateRefusal::Failed, "failed"},
}};
}  // namespace

std::string_view RefusalWord(DateRefusal refusal) {
    for (const auto& [r, word] : kRefusalWords)
        if (r == refusal) return word;
    return "failed";
}

std::optional<DateRefusal> RefusalOfWord(std::string_view word) {
    for (const auto& [r, w] : kRefusalWords)
        if (w == word) return r;
    return std::nullopt;
}

}  // namespace kiv
