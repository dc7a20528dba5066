// The script backend as the environment describes it: KIV_SCRIPT, KIV_TRANSCRIPT,
// KIV_DESKTOP (docs/automation.md).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/script/script_ui.h"
#include "platform/ui/backend.h"

namespace kiv {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool ReadScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

std::unique_ptr<Ui> MakeScriptUiFromEnvironment(const UiSetup& setup) {
    std::string path = Environment("KIV_SCRIPT");
    if (path.empty()) {
        std::fputs("kiv: KIV_UI=script needs KIV_SCRIPT, the script to follow (\"-\" for standard input)\n", stderr);
        return nullptr;
    }
    std::string text;
    if (!ReadScript(path, text)) {
        std::fprintf(stderr, "kiv: cannot read the script %s\n", path.c_str());
        return nullptr;
    }
    std::string error;
    auto transcript = script::Transcript::ToFile(Environment("KIV_TRANSCRIPT"), &error);
    if (!transcript) {
        std::fprintf(stderr, "kiv: %s\n", error.c_str());
        return nullptr;
    }
    script::ParseResult parsed = script::ParseScript(text);
    if (parsed.errorLine) {
        // A script that cannot be read stops the run before the program starts.
        transcript->Line("stopped at line " + std::to_string(*parsed.errorLine) + " (" + parsed.errorSource +
                         "): " + parsed.error);
        std::fflush(nullptr);
        std::exit(script::kScriptFailed);
    }
    script::ScriptUiOptions options;
    options.steps = std::move(parsed.steps);
    options.scriptLines = parsed.lines;
    options.clock = setup.clock;
    options.resources = setup.resources;
    options.desktopProfilePath = Environment("KIV_DESKTOP");
    options.exitOnStop = true;
    return std::make_unique<script::ScriptUi>(std::move(options), std::move(transcript));
}

}  // namespace kiv
