// The model backend's drawing: recording contexts for windows and owner-drawn controls, the
// drawing objects, help, the cursor and setting the date.
#include "platform/automation/model_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_rules.h"

namespace kiv::script {

// ---- Drawing -----------------------------------------------------------------------------

std::unique_ptr<DeviceContext> ModelUi::PaintContext(WindowHandle handle, Rect* invalid) {
    Window* window = Find(handle);
    // Clipped to the client area: an invalid {0, 0, 500, 50} in a client 400 wide and 300 high
    // gives {0, 0, 400, 50}. An unknown window gives an empty region.
    Rect region = window ? IntersectRect(window->invalid, ClientOf(*window)) : Rect{};
    // Cleared before the caller draws, so an area invalidated during the painting is kept for the
    // next paint instead of being wiped with this one.
    if (window) window->invalid = {};
    if (invalid) *invalid = region;
    auto dc = std::make_unique<RecordingDc>(objects_, StockHandle(StockFont::System),
                                            [this, handle, region](std::vector<DrawOp>& ops) {
                                                // The recorded operations go to the window's screen
                                                // for this region only, and are dropped if the
                                                // window has gone by then.
                                                if (Window* w = Find(handle)) w->screen.Paint(region, ops);
                                            });
    dc->iconExists = [this](std::string_view name) {
        return !Resources().findIcon || Resources().findIcon(name) != nullptr;
    };
    // The extent is the whole client area, not the invalid part.
    if (window) dc->SetExtent(ClientOf(*window).Width(), ClientOf(*window).Height());
    return dc;
}

// Leaves the window's invalid area alone, unlike PaintContext. Without a window it takes the size
// of the screen, and anything drawn is dropped; with one, drawing is recorded over the whole
// client area.
std::unique_ptr<DeviceContext> ModelUi::MeasuringContext(WindowHandle handle) {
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

PenHandle ModelUi::NewPen(PenStyle style, int width, Colour colour) { return objects_.AddPen(style, width, colour); }

BrushHandle ModelUi::NewBrush(Colour colour) { return objects_.AddBrush(colour); }

FontHandle ModelUi::NewFont(int height, int weight, const std::string& face) {
    // Marked as Created, which sets it apart from the stock fonts that contexts start with.
    return objects_.AddFont({FontInfo::Kind::Created, height, weight, face});
}

bool ModelUi::ReleasePen(PenHandle pen) { return objects_.DeletePen(pen); }
bool ModelUi::ReleaseBrush(BrushHandle brush) { return objects_.DeleteBrush(brush); }
bool ModelUi::ReleaseFont(FontHandle font) { return objects_.DeleteFont(font); }

// ---- Help and cursor ---------------------------------------------------------------------

bool ModelUi::ShowHelp(WindowHandle, const std::string& helpFile, HelpCommand command) {
    // No help window opens: the request becomes a transcript line and counts as shown.
    driver_.Line(HelpLine(helpFile, command));
    return true;
}

// Only remembers the kind; nothing is drawn for it.
void ModelUi::ShowCursorKind(CursorKind cursor) { cursor_ = cursor; }

// ---- Setting the system date -------------------------------------------------------------

DateAnswer ModelUi::RequestSystemDate(SystemDate& service, int year, int month, int day,
                                      const WhileWaiting& whileWaiting) {
    // The script driver's date object gives the answer, and gets both the service and the caller's
    // waiting callback to do so.
    return driver_.date().SetDate(service, year, month, day, whileWaiting);
}

}  // namespace kiv::script
