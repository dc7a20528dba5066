/*
 * Turns SIGTERM, the session manager's request to end and jumps of the system clock into calls on
 * the QtUi. Signal and clock both arrive through file descriptors watched by socket notifiers, so
 * their handling runs in the event loop. The signal pipe and the active watch are shared by the
 * process, and one SessionWatch at a time holds the signal.
 */
#include "platform/qt/qt_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>

#include "platform/qt/qt_ui.h"

namespace kiv::qt {
namespace {

// SIGTERM reaches the event loop through a pipe: the handler only writes a byte to it.
int termPipe[2] = {-1, -1};
struct sigaction previousTerm;
SessionWatch* activeWatch = nullptr;

// Restores errno because the signal may land between a failed call and the check of its error. The
// pipe does not block; if it is full, the bytes waiting there wake the loop anyway.
void OnTerm(int) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(termPipe[1], &byte, 1);
    errno = saved;
}

bool OpenTermPipe() {
    // The pipe is made once and stays open, so a later watch uses it again.
    if (termPipe[0] >= 0) return true;
    if (::pipe2(termPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    return true;
}

}  // namespace

SessionWatch::SessionWatch(QtUi& ui, bool watchClock) : ui_(ui) {
    if (!activeWatch && OpenTermPipe()) {
        activeWatch = this;
        struct sigaction action {};
        action.sa_handler = OnTerm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &previousTerm);
        term_ = std::make_unique<QSocketNotifier>(termPipe[0], QSocketNotifier::Read);
        QObject::connect(term_.get(), &QSocketNotifier::activated, &context_, [this] { TermSignalled(); });
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::commitDataRequest, &context_, [this](QSessionManager& manager) {
            // The logout is cancelled when EndSession returns false and the session manager
            // permits interaction.
            if (!ui_.EndSession() && manager.allowsInteraction()) manager.cancel();
        });
    }
    if (watchClock) {
        clockFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (clockFd_ >= 0) {
            ArmClock();
            clock_ = std::make_unique<QSocketNotifier>(clockFd_, QSocketNotifier::Read);
            QObject::connect(clock_.get(), &QSocketNotifier::activated, &context_, [this] { ClockSignalled(); });
        }
    }
}

// Each notifier goes before what it depends on: the clock's before its descriptor is closed, the
// signal's before the former handler returns.
SessionWatch::~SessionWatch() {
    clock_.reset();
    if (clockFd_ >= 0) ::close(clockFd_);
    if (activeWatch == this) {
        term_.reset();
        sigaction(SIGTERM, &previousTerm, nullptr);
        activeWatch = nullptr;
    }
}

// A timer far in the future on the real-time clock that the kernel cancels whenever the
// clock is set: the cancel is the news that the time jumped.
void SessionWatch::ArmClock() {
    itimerspec far{};
    far.it_value.tv_sec = static_cast<time_t>(INT32_MAX);
    ::timerfd_settime(clockFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

void SessionWatch::ClockSignalled() {
    std::uint64_t expirations = 0;
    ssize_t got = ::read(clockFd_, &expirations, sizeof expirations);
    // errno is read before ArmClock, whose system call could change it. A plain expiry reads
    // successfully and is no jump, but either way the timer must be armed again.
    bool jumped = got < 0 && errno == ECANCELED;
    ArmClock();
    if (jumped) ui_.ClockJumped();
}

void SessionWatch::TermSignalled() {
    char buffer[16];
    // Empties the pipe, so several signals in a row lead to one EndSession. The loop ends because
    // reading an empty non-blocking pipe fails.
    while (::read(termPipe[0], buffer, sizeof buffer) > 0) {
    }
    ui_.EndSession();
}

}  // namespace kiv::qt
