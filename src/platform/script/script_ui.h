// The script backend: a Ui without a display, the model backend (model_ui.h) with the
// capture and PDF printers and the desktop's settings of KIV_DESKTOP.
// docs/automation.md is the reference of the steps and the transcript.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/automation/model_ui.h"

namespace kiv::script {

struct ScriptUiOptions : ModelUiOptions {
    std::string desktopProfilePath;  // KIV_DESKTOP; empty: the backend's own defaults
};

class ScriptUi : public ModelUi {
public:
    ScriptUi(ScriptUiOptions options, std::unique_ptr<Transcript> transcript)
        : ModelUi(std::move(static_cast<ModelUiOptions&>(options)), std::move(transcript)),
          desktopProfilePath_(std::move(options.desktopProfilePath)) {}

private:
    std::unique_ptr<PrinterContext> OpenPrinter(const std::string& driver, const std::string& device,
                                                const std::string& port) override;
    std::unique_ptr<Profile> DesktopProfile() override;

    std::string desktopProfilePath_;
};

}  // namespace kiv::script
