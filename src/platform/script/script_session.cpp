/*
 * Runs a program in process against a scripted backend on a fake clock and hands back its exit
 * code and transcript. The constructor parses the script and moves its steps into the backend. A
 * parse error waits until Run, where the exception that stops a run is caught and becomes the exit
 * code.
 */
#include "platform/script/script_session.h"

namespace kiv::script {

ScriptSession::ScriptSession(ScriptSessionOptions options) : clock_(options.start) {
    ParseResult parsed = ParseScript(options.script);
    if (parsed.errorLine) parseError_ = StopLine(*parsed.errorLine, parsed.errorSource, parsed.error);
    ScriptUiOptions uiOptions;
    uiOptions.steps = std::move(parsed.steps);
    uiOptions.scriptLines = parsed.lines;
    // The backend keeps a pointer to this member, which is declared before ui_ and so outlives it.
    uiOptions.clock = &clock_;
    uiOptions.resources = std::move(options.resources);
    uiOptions.desktopProfilePath = std::move(options.desktopProfilePath);
    if (options.makeUi) ui_ = options.makeUi(std::move(uiOptions), Transcript::ToString());
    else ui_ = std::make_unique<ScriptUi>(std::move(uiOptions), Transcript::ToString());
}

int ScriptSession::Run(const std::function<int(Ui&)>& program) {
    try {
        if (!parseError_.empty()) ui_->StopRun(parseError_);
        return ui_->EndProgram(program(*ui_));
    } catch (const ScriptStopped& stopped) {
        return stopped.exitCode;
    }
}

std::string ScriptSession::LastLine() const {
    const auto& lines = ui_->transcript().Lines();
    return lines.empty() ? "" : lines.back();
}

}  // namespace kiv::script
