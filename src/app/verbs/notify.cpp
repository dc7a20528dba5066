// kiv notify: the day's desktop notification without a window, for the daily timer; it
// waits for the user's answer, and "Show" brings up today's check.
#include <array>
#include <cstdio>
#include <filesystem>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "events/day_notification.h"
#include "platform/desktop_program.h"
#include "platform/notifications.h"
#include "platform/program_path.h"
#include "platform/single_instance.h"
#include "sync/sync_run.h"

namespace kiv {

namespace {

// Long enough to read the notification after a resume; a daily check leaves no process
// behind for longer.
constexpr int kDefaultWaitSeconds = 300;

std::string DataFolderHere() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// Today's check in the window program running on the data folder, or in one started for it.
int ShowTodaysCheck(VerbContext& c) {
    std::string folder = DataFolderHere();
    if (HandToRunningInstance(folder, {InstanceRequest::Kind::Check, ""})) return kVerbDone;
    // What was said so far is out before this process becomes the window program.
    std::fwrite(c.out.data(), 1, c.out.size(), stdout);
    std::fwrite(c.err.data(), 1, c.err.size(), stderr);
    c.out.clear();
    c.err.clear();
    std::fflush(stdout);
    std::fflush(stderr);
    std::string program = RunningProgramPath(), error;
    RunDesktopProgram(program, {program, "--data-dir=" + folder}, &error);
    return c.Fail("notify", "cannot start Kiv's window: " + error);
}

// Waits for the answer to notification id; true when the user asked to see the check.
bool AwaitShow(NotificationService& service, std::uint32_t id, int seconds) {
    for (int waitedMs = 0; waitedMs < seconds * 1000; waitedMs += 200) {
        for (const NotifyAnswer& answer : service.Answers(200)) {
            if (answer.id != id) continue;
            if (AsksToShow(answer)) return true;
            if (answer.closed || !answer.action.empty()) return false;
        }
    }
    return false;
}

}  // namespace

int RunNotifyVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 1> values = {"wait"};
    VerbArguments args = ReadArguments(arguments, values, {});
    if (!args.error.empty() || !args.words.empty()) return c.Refuse("notify", ArgumentRefusal(args));
    int wait = kDefaultWaitSeconds;
    if (const std::string* given = args.Value("wait")) {
        if (!AllDigits(*given) || given->size() > 5) return c.Refuse("notify", "--wait takes a number of seconds");
        wait = std::stoi(*given);
    }
    std::unique_ptr<NotificationService> service = MakeNotificationServiceFromEnvironment();
    if (!service) return c.Fail("notify", "no notification service in a scripted run without KIV_NOTIFY_BUS");
    // The calendar server's changes first, when sync is set up: the day is read after them.
    SyncBeforeTheDay(c.kiv, kSyncBeforeTheDayMs, c.err);
    Announcement said = AnnounceToday(c.kiv, *service);
    switch (said.result) {
    case AnnounceResult::NothingToSay: c.out += "Nothing is due, pending or tickled today.\n"; return kVerbDone;
    case AnnounceResult::Announced: c.out += "Today was announced already.\n"; return kVerbDone;
    case AnnounceResult::Failed: return c.Fail("notify", said.why);
    case AnnounceResult::Sent: break;
    }
    if (!said.actions || wait == 0) return kVerbDone;
    if (AwaitShow(*service, said.id, wait)) return ShowTodaysCheck(c);
    return kVerbDone;
}

}  // namespace kiv
