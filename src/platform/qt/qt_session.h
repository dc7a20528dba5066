// What the desktop tells a running program outside its windows: the end of the session
// (the session manager's request, or SIGTERM at logout) and a jump of the real-time clock
// (another program set the time).
#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace kiv::qt {

class QtUi;

class SessionWatch {
public:
    // watchClock: report jumps of the real-time clock (not for a fake clock or a script).
    SessionWatch(QtUi& ui, bool watchClock);
    ~SessionWatch();
    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

private:
    void ArmClock();
    void ClockSignalled();
    void TermSignalled();

    QtUi& ui_;
    QObject context_;
    std::unique_ptr<QSocketNotifier> term_;
    std::unique_ptr<QSocketNotifier> clock_;
    int clockFd_ = -1;
};

}  // namespace kiv::qt
