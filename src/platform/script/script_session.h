// In-process runs on the script backend, for behaviour tests: a fresh backend on a fake
// clock follows a script given as a string while the test runs code under it, and the test
// reads the transcript afterwards.
//
//     kiv::script::ScriptSession session({.script = "dialog DLG_X\nclick 1\n", .resources = ...});
//     int code = session.Run([&](kiv::Ui& ui) { return ui.DialogBox("DLG_X", kiv::kNoWindow, proc); });
//     EXPECT_EQ(session.Transcript(), "dialog DLG_X ...\n...");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/script/script_ui.h"

namespace kiv::script {

struct ScriptSessionOptions {
    std::string script;                        // the steps, as a script file holds them
    LocalTime start{1993, 9, 14, 8, 0, 0, 2};  // where the fake clock starts
    ResourceLookup resources;                  // templates, menus, icons
    std::string desktopProfilePath;            // empty: the script backend's defaults
    // Another backend without native widgets to run on; empty: the script backend.
    std::function<std::unique_ptr<ModelUi>(ModelUiOptions, std::unique_ptr<Transcript>)> makeUi;
};

class ScriptSession {
public:
    // A script that cannot be parsed makes Run stop at once with 70 (and the reason as
    // the transcript's line).
    explicit ScriptSession(ScriptSessionOptions options);

    FakeClock& clock() { return clock_; }
    ModelUi& ui() { return *ui_; }

    // Runs the program under the script. program returns the program's exit code; Run
    // returns the code the process would end with: the program's, or 70 when the script
    // stopped the run (a failed step, the script ending while the program waits, steps
    // left when the program ended). A program that agreed to end the session ends with 0.
    int Run(const std::function<int(Ui&)>& program);

    std::string Transcript() const { return ui_->transcript().Text(); }
    const std::vector<std::string>& TranscriptLines() const { return ui_->transcript().Lines(); }
    std::string LastLine() const;

private:
    FakeClock clock_;
    std::unique_ptr<ModelUi> ui_;
    std::string parseError_;
};

}  // namespace kiv::script
