// The script backend's drawing objects, the capture printer, help, cursor, beep and the
// desktop profile.
#include <filesystem>

#include "platform/profile.h"
#include "platform/script/pdf_printer.h"
#include "platform/script/script_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_rules.h"

namespace kiv::script {

// ---- Drawing -----------------------------------------------------------------------------

std::unique_ptr<DeviceContext> ScriptUi::PaintContext(WindowHandle handle, Rect* invalid) {
    Window* window = Find(handle);
    Rect region = window ? IntersectRect(window->invalid, ClientOf(*window)) : Rect{};
    if (window) window->invalid = {};
    if (invalid) *invalid = region;
    auto dc = std::make_unique<RecordingDc>(objects_, StockHandle(StockFont::System),
                                            [this, handle, region](std::vector<DrawOp>& ops) {
                                                if (Window* w = Find(handle)) w->screen.Paint(region, ops);
                                            });
    dc->iconExists = [this](std::string_view name) {
        return !Resources().findIcon || Resources().findIcon(name) != nullptr;
    };
    if (window) dc->SetExtent(ClientOf(*window).Width(), ClientOf(*window).Height());
    return dc;
}

std::unique_ptr<DeviceContext> ScriptUi::MeasuringContext(WindowHandle handle) {
    Window* window = Find(handle);
    Rect client = window
                    ? ClientOf(*window)
                    : Rect{0, 0, GetSystemMetrics(SystemMetric::CxScreen), GetSystemMetrics(SystemMetric::CyScreen)};
    auto dc = std::make_unique<RecordingDc>(objects_, StockHandle(StockFont::System),
                                            [this, handle, client](std::vector<DrawOp>& ops) {
                                                if (Window* w = Find(handle)) w->screen.Paint(client, ops);
                                            });
    dc->SetExtent(client.Width(), client.Height());
    return dc;
}

PenHandle ScriptUi::NewPen(PenStyle style, int width, Colour colour) {
    return objects_.AddPen({style == PenStyle::Null, std::max(1, width), colour});
}

BrushHandle ScriptUi::NewBrush(Colour colour) { return objects_.AddBrush({false, colour}); }

FontHandle ScriptUi::NewFont(int height, int weight, const std::string& face) {
    return objects_.AddFont({FontInfo::Kind::Created, height, weight, face});
}

bool ScriptUi::ReleasePen(PenHandle pen) { return objects_.DeletePen(pen); }
bool ScriptUi::ReleaseBrush(BrushHandle brush) { return objects_.DeleteBrush(brush); }
bool ScriptUi::ReleaseFont(FontHandle font) { return objects_.DeleteFont(font); }

// ---- Printer -----------------------------------------------------------------------------

std::unique_ptr<PrinterContext> ScriptUi::OpenPrinter(const std::string& driver, const std::string&,
                                                      const std::string& port) {
    if (ResourceNameEquals(driver, "pdf")) {
        std::error_code error;
        std::filesystem::path file(AnsiToUtf8(port));
        if (port.empty() || !std::filesystem::is_directory(std::filesystem::absolute(file, error).parent_path(), error))
            return nullptr;
        return std::make_unique<PdfCapturePrinter>(objects_, driver_.printer(), port);
    }
    if (!ResourceNameEquals(driver, "capture")) return nullptr;
    return std::make_unique<CapturePrinter>(objects_, driver_.printer());
}

// ---- Help, cursor, beep, desktop ------------------------------------------------------------

bool ScriptUi::ShowHelp(WindowHandle, const std::string& helpFile, HelpCommand command) {
    driver_.Line(HelpLine(helpFile, command));
    return true;
}

void ScriptUi::ShowCursorKind(CursorKind cursor) { cursor_ = cursor; }

std::unique_ptr<Profile> ScriptUi::DesktopProfile() {
    std::unique_ptr<Profile> base;
    if (!options_.desktopProfilePath.empty()) base = MakeIniProfile(options_.desktopProfilePath);
    else base = MakeFixedDesktopProfile();
    return driver_.OverlayDesktop(std::move(base));
}

// ---- Setting the system date -------------------------------------------------------------

DateAnswer ScriptUi::RequestSystemDate(SystemDate& service, int year, int month, int day,
                                       const WhileWaiting& whileWaiting) {
    return driver_.date().SetDate(service, year, month, day, whileWaiting);
}

}  // namespace kiv::script
