// The script backend's printers (the capture printer and PDF files) and the desktop profile.
#include <filesystem>

#include "platform/profile.h"
#include "platform/script/pdf_printer.h"
#include "platform/script/script_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_rules.h"

namespace kiv::script {

// ---- Printer -----------------------------------------------------------------------------

std::unique_ptr<PrinterContext> ScriptUi::OpenPrinter(const std::string& driver, const std::string&,
                                                      const std::string& port) {
    if (ResourceNameEquals(driver, "pdf")) {
        std::error_code error;
        std::filesystem::path file(AnsiToUtf8(port));
        // A bare name such as out.pdf has no parent folder, so the path is made absolute before
        // its folder is checked. The overloads taking an error code report failure instead of
        // throwing, and a failed check refuses the printer.
        if (port.empty() || !std::filesystem::is_directory(std::filesystem::absolute(file, error).parent_path(), error))
            return nullptr;
        return std::make_unique<PdfCapturePrinter>(Objects(), Script().printer(), port);
    }
    // A driver that is neither of the two gets no printer, and the caller receives null.
    if (!ResourceNameEquals(driver, "capture")) return nullptr;
    return std::make_unique<CapturePrinter>(Objects(), Script().printer());
}

// ---- The desktop's settings ----------------------------------------------------------------

std::unique_ptr<Profile> ScriptUi::DesktopProfile() {
    std::unique_ptr<Profile> base;
    // The fixed profile serves only when no path is set. Either way the base moves into
    // OverlayDesktop, which returns the profile the caller will own.
    if (!desktopProfilePath_.empty()) base = MakeIniProfile(desktopProfilePath_);
    else base = MakeFixedDesktopProfile();
    return Script().OverlayDesktop(std::move(base));
}

}  // namespace kiv::script
