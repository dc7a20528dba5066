// The desktop backend as the program and its tests reach it, without any Qt header.
//
// MakeQtUi (declared in platform/ui/backend.h, defined here) makes the backend: it starts
// the Qt application when none runs yet, and follows KIV_SCRIPT / KIV_TRANSCRIPT
// (docs/automation.md) and KIV_SCREENSHOTS when they are set. main passes &MakeQtUi to
// MakeUiFromEnvironment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"

namespace kiv {

std::unique_ptr<Ui> MakeQtUi(const UiSetup& setup);

// Options handed to the print queue with every job of a desktop backend (a test holds its
// jobs with "job-hold-until=indefinite"); false when ui is not the desktop backend.
bool SetQtPrintJobOptions(Ui& ui, std::vector<std::string> options);

}  // namespace kiv
