// A test fixture that runs code under the script backend with the layer's test resources.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/script/script_session.h"
#include "../support/test_resources.h"

namespace kiv::testing {

class Scripted : public ::testing::Test {
protected:
    // Runs program under the script; the process exit code the run would give.
    int Run(const std::string& script, const std::function<int(Ui&)>& program) {
        session_ = std::make_unique<script::ScriptSession>(script::ScriptSessionOptions{.script = script,
                                                                                        .start = {1993, 9, 14, 8, 0, 0, 2},
                                                                                        .resources = TestResources(),
                                                                                        .desktopProfilePath = "",
                                                                                        .makeUi = makeUi_});
        return session_->Run(program);
    }
    std::string Transcript() const { return session_->Transcript(); }
    std::string LastLine() const { return session_->LastLine(); }
    const std::vector<std::string>& Lines() const { return session_->TranscriptLines(); }
    FakeClock& Clock() { return session_->clock(); }

    std::unique_ptr<script::ScriptSession> session_;
    // The backend to run on (ScriptSessionOptions::makeUi); empty: the script backend.
    std::function<std::unique_ptr<script::ModelUi>(script::ModelUiOptions, std::unique_ptr<script::Transcript>)> makeUi_;
};

// "command ID@INDEX CODE" for a dialog's WM_COMMAND, as the tests log them.
inline std::string CommandEntry(WParam id, LParam lParam) {
    return "command " + std::to_string(id) + "@" + std::to_string(CommandControlIndex(lParam)) + " " +
           std::to_string(CommandNotifyCode(lParam));
}

// A dialog procedure that logs every command and ends the dialog with 1 and 2 for the
// push buttons 1 and 2 (when they send them), and runs extra handling first.
inline DialogProc LoggingProc(std::vector<std::string>& log,
                              std::function<bool(WindowHandle, Msg, WParam, LParam)> extra = nullptr, Ui* ui = nullptr) {
    return [&log, extra, ui](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
        if (extra && extra(dialog, message, wParam, lParam)) return true;
        if (message == WM_INITDIALOG) return true;
        if (message != WM_COMMAND) return false;
        log.push_back(CommandEntry(wParam, lParam));
        if (ui && (wParam == 1 || wParam == 2) && CommandControlIndex(lParam) >= 0) {
            const ControlTemplate* from = ui->GetControlTemplate(dialog, CommandControlIndex(lParam));
            if (from && (from->kind == ControlKind::PushButton || from->kind == ControlKind::DefPushButton))
                ui->EndDialog(dialog, wParam);
        }
        return true;
    };
}

}  // namespace kiv::testing
