// Scripts followed on the real widgets: a run stops as it does on the script backend (the
// same failures, the same last lines, exit code 70), and the dialogs keep the same contract.
#include <gtest/gtest.h>

#include "../platform_ui/dialog_semantics.h"
#include "../platform_ui/script_stop_cases.h"
#include "platform/automation/step_rules.h"
#include "qt_fixture.h"

namespace kiv::testing {
namespace {

// Runs code under a script on the desktop backend, as Scripted does on the script backend.
class QtScripted : public ::testing::Test {
protected:
    // Runs program under the script on a fresh desktop backend; the process exit code the
    // run would give.
    int Run(const std::string& text, const std::function<int(Ui&)>& program) {
        ui_.reset();
        UiSetup setup;
        setup.clock = &clock_;
        StartApplication(setup);
        script::ParseResult parsed = script::ParseScript(text);
        qt::QtUiOptions options;
        options.clock = &clock_;
        options.resources = TestResources();
        options.script = qt::QtScriptOptions{std::move(parsed.steps), script::Transcript::ToString(), parsed.lines,
                                             /*exitOnStop=*/false};
        ui_ = std::make_unique<qt::QtUi>(std::move(options));
        try {
            if (parsed.errorLine) ui_->StopRun(script::StopLine(*parsed.errorLine, parsed.errorSource, parsed.error));
            return ui_->EndProgram(program(*ui_));
        } catch (const script::ScriptStopped& stopped) {
            return stopped.exitCode;
        }
    }
    std::string Transcript() const { return ui_->transcript().Text(); }
    const std::vector<std::string>& Lines() const { return ui_->transcript().Lines(); }
    std::string LastLine() const { return Lines().empty() ? "" : Lines().back(); }
    FakeClock& Clock() { return clock_; }

    // The one application of the process is started by the backend's own factory.
    static void StartApplication(const UiSetup& setup) { MakeQtUi(setup); }

    FakeClock clock_{LocalTime{1993, 9, 14, 8, 0, 0, 2}};
    std::unique_ptr<qt::QtUi> ui_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(DesktopBackend, ScriptStops, ::testing::Types<QtScripted>);
INSTANTIATE_TYPED_TEST_SUITE_P(DesktopBackend, DialogSemantics, ::testing::Types<QtScripted>);

}  // namespace
}  // namespace kiv::testing
