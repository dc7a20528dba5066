// The posted messages of one Ui, in the order posted, and the quit request of
// PostQuitMessage: what both backends' loops take their messages from.
#pragma once

#include <deque>

#include "platform/ui/ui.h"

namespace kiv {

class MessageQueue {
public:
    void Post(WindowHandle window, Msg message, WParam wParam, LParam lParam) {
        queue_.push_back({window, message, wParam, lParam});
    }
    bool empty() const { return queue_.empty(); }
    // Sends the first message waiting to its window; false when none waits.
    bool DispatchOne(Ui& ui) {
        if (queue_.empty()) return false;
        Queued message = queue_.front();
        queue_.pop_front();
        ui.SendMessage(message.window, message.message, message.wParam, message.lParam);
        return true;
    }

    void RequestQuit(int exitCode) {
        quitRequested_ = true;
        quitCode_ = exitCode;
    }
    bool QuitRequested() const { return quitRequested_; }
    int QuitCode() const { return quitCode_; }
    // The loop that ends on the request takes it: the next loop runs on.
    int TakeQuit() {
        quitRequested_ = false;
        return quitCode_;
    }

private:
    struct Queued {
        WindowHandle window;
        Msg message;
        WParam wParam;
        LParam lParam;
    };
    std::deque<Queued> queue_;
    bool quitRequested_ = false;
    int quitCode_ = 0;
};

}  // namespace kiv
