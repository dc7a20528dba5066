// The script backend as the environment describes it: KIV_SCRIPT, KIV_TRANSCRIPT,
// KIV_DESKTOP (docs/automation.md).
#include <cstdio>
#include <cstdlib>

#include "platform/script/script_ui.h"
#include "platform/ui/backend.h"

namespace kiv {
namespace {

// An unset variable and an empty one both come back as "". The test is needed because a
// std::string must not be built from a null pointer.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

// A null result means that no backend could be made, so the caller has to check for it.
std::unique_ptr<Ui> MakeScriptUiFromEnvironment(const UiSetup& setup) {
    std::string path = Environment("KIV_SCRIPT");
    if (path.empty()) {
        std::fputs("kiv: KIV_UI=script needs KIV_SCRIPT, the script to follow (\"-\" for standard input)\n", stderr);
        return nullptr;
    }
    std::optional<script::LoadedScript> loaded = script::LoadScript(path, Environment("KIV_TRANSCRIPT"));
    if (!loaded) return nullptr;
    // A refused script is a different case from one that gave no result: it ends the process with
    // kScriptFailed and does not return null.
    if (loaded->refused) script::EndScriptedProcess(script::kScriptFailed);
    script::ScriptUiOptions options;
    options.steps = std::move(loaded->steps);
    options.scriptLines = loaded->lines;
    options.clock = setup.clock;
    options.resources = setup.resources;
    options.desktopProfilePath = Environment("KIV_DESKTOP");
    options.exitOnStop = true;
    options.fileFaults = setup.fileFaults;
    return std::make_unique<script::ScriptUi>(std::move(options), std::move(loaded->transcript));
}

// Sets no steps, so the driver has nothing to act with when the program waits. The transcript is
// kept in a string, and a stop ends the process and throws nothing.
std::unique_ptr<Ui> MakeHeadlessUi(const UiSetup& setup) {
    script::ScriptUiOptions options;
    options.clock = setup.clock;
    options.resources = setup.resources;
    options.exitOnStop = true;
    return std::make_unique<script::ScriptUi>(std::move(options), script::Transcript::ToString());
}

}  // namespace kiv
