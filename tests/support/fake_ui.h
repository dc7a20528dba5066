// A Ui for unit tests of code that only shows message boxes and cursors: it records what
// was shown and answers message boxes from a queue (OK, or the default button, when empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace kiv::testing {

struct ShownMessageBox {
    WindowHandle owner;
    std::string text;
    std::string caption;
    MbIcon icon;
    MbButtons buttons;
    int answer;
};

class FakeUi : public Ui {
public:
    int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                   MbIcon icon, MbButtons buttons, int defaultButton = 1,
                   bool /*systemModal*/ = false) override {
        int answer = DefaultAnswer(buttons, defaultButton);
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        messageBoxes.push_back({owner, text, caption, icon, buttons, answer});
        return answer;
    }
    void Beep() override { ++beeps; }
    void SetCursor(CursorKind cursor) override { cursors.push_back(cursor); }

    std::deque<int> answers;
    std::vector<ShownMessageBox> messageBoxes;
    std::vector<CursorKind> cursors;
    int beeps = 0;

private:
    static int DefaultAnswer(MbButtons buttons, int defaultButton) {
        switch (buttons) {
        case MbButtons::Ok: return IDOK;
        case MbButtons::OkCancel: return defaultButton == 2 ? IDCANCEL : IDOK;
        case MbButtons::YesNo: return defaultButton == 2 ? IDNO : IDYES;
        case MbButtons::RetryCancel: return defaultButton == 2 ? IDCANCEL : IDRETRY;
        }
        return IDOK;
    }
};

}  // namespace kiv::testing
