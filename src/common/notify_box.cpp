#include "common/notify_box.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "platform/ui/ui.h"

namespace kiv {

namespace {

// The text as the box sees it: it ends at its first zero byte, if it holds one.
std::string_view VisibleText(const std::string& text) { return std::string_view(text.c_str()); }

// One wrapped line and where the next one starts.
struct WrapStep {
    std::string_view line;
    std::size_t next = 0;
    bool last = false;  // the line ends the text
    bool unwrappable = false;
};

// Takes the line that starts at `start`: up to the end of the text or a newline within
// width characters; else up to the last space at offsets 0 to width (the character right
// after the width characters counts too).
WrapStep TakeLine(std::string_view text, std::size_t start, std::size_t width) {
    WrapStep step;
    const std::size_t left = text.size() - start;
    for (std::size_t k = 0; k < width; ++k) {
        if (k == left) {
            step.line = text.substr(start, k);
            step.last = true;
            return step;
        }
        if (text[start + k] == '\n') {
            step.line = text.substr(start, k);
            step.next = start + k + 1;
            return step;
        }
    }
    for (std::size_t k = width + 1; k-- > 0;) {
        if (k < left && text[start + k] == ' ') {
            step.line = text.substr(start, k);
            step.next = start + k + 1;
            return step;
        }
    }
    step.unwrappable = true;
    return step;
}

// The lines the text wraps into, at most kNotifyMaxLines; unwrappable when a line could
// not be broken (the lines before it are kept).
struct WrappedText {
    std::vector<std::string_view> lines;
    bool unwrappable = false;
};

WrappedText WrapText(std::string_view text, int width) {
    WrappedText wrapped;
    if (text.empty()) return wrapped;
    if (width < 1) {
        wrapped.unwrappable = true;
        return wrapped;
    }
    std::size_t start = 0;
    while (wrapped.lines.size() < static_cast<std::size_t>(kNotifyMaxLines)) {
        WrapStep step = TakeLine(text, start, static_cast<std::size_t>(width));
        if (step.unwrappable) {
            wrapped.unwrappable = true;
            break;
        }
        wrapped.lines.push_back(step.line);
        if (step.last) break;
        start = step.next;
    }
    return wrapped;
}

int LineHeight(const TextMetrics& metrics) { return metrics.height + metrics.externalLeading; }

// ---- Creating and closing --------------------------------------------------------

struct BoxPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

void RegisterNotifyClass(Program& kiv, WindowHandle parent) {
    WindowClass windowClass;
    windowClass.name = kNotifyClassName;
    windowClass.proc = [&kiv](WindowHandle window, Msg message, WParam wParam, LParam lParam) {
        return NOTIFYBOXPROC(kiv, window, message, wParam, lParam);
    };
    windowClass.cursor = CursorKind::Arrow;
    windowClass.background = SysColour::Window;
    windowClass.style = parent != kNoWindow ? CS_PARENTDC : CS_NONE;
    // A class left from an earlier box is used as it is.
    kiv.ui().RegisterClass(windowClass);
}

// The rectangle the box is centred on: the parent window, else the screen.
Rect CentringRect(Ui& ui, WindowHandle parent) {
    if (parent != kNoWindow) return ui.GetWindowRect(parent);
    return {0, 0, ui.GetSystemMetrics(SystemMetric::CxScreen), ui.GetSystemMetrics(SystemMetric::CyScreen)};
}

// Size and position of a box for the text, measured with the font of the parent (or the
// screen). False when no context could be had to measure with.
bool PlaceBox(Ui& ui, WindowHandle parent, const std::string& text, BoxPlace& place) {
    std::unique_ptr<DeviceContext> dc = ui.GetDC(parent);
    if (!dc) return false;
    const TextMetrics metrics = dc->GetTextMetrics();
    dc.reset();
    const int lineHeight = LineHeight(metrics);
    const int lines = CountNotifyLines(text, kNotifyWrapWidth);
    place.width = kNotifyBoxChars * metrics.aveCharWidth + 2 * ui.GetSystemMetrics(SystemMetric::CxBorder);
    // A blank line above and below the text.
    place.height = (lines + 2) * lineHeight + ui.GetSystemMetrics(SystemMetric::CyCaption) +
                   2 * ui.GetSystemMetrics(SystemMetric::CyBorder);
    const Rect around = CentringRect(ui, parent);
    place.x = around.left + (around.right - around.left) / 2 - place.width / 2;
    place.y = around.top + (around.bottom - around.top) / 2 - place.height / 2;
    if (place.x < 0) place.x = 0;
    if (place.y < 0) place.y = 0;
    return true;
}

std::int16_t OpenNotifyBox(Program& kiv, WindowHandle parent, const std::string& text, const std::string& title,
                           std::uint32_t instance) {
    Ui& ui = kiv.ui();
    // With a parent the box belongs to the parent's program; without one the caller must
    // name the program.
    if (parent == kNoWindow && instance == 0) {
        ui.MessageBox(kNoWindow, "Invalid parent instance handle.\nUnable To Create NotifyBox.", "",
                      MbIcon::Exclamation, MbButtons::Ok);
        return 0;
    }
    RegisterNotifyClass(kiv, parent);
    BoxPlace place;
    if (!PlaceBox(ui, parent, text, place)) return 0;
    WindowHandle box = ui.CreateWindow(kNotifyClassName, title, WS_OVERLAPPED | WS_BORDER, place.x, place.y,
                                       place.width, place.height, parent);
    if (box == kNoWindow) return 0;
    kiv.common.NotifyText = text;
    ui.ShowWindow(box, ShowCommand::Show);
    // Painted now, so that the box is seen before the caller's long work starts.
    ui.UpdateWindow(box);
    kiv.common.NotifyWindow = box;
    return 1;
}

std::int16_t DestroyNotifyBox(Program& kiv) {
    if (!kiv.ui().DestroyWindow(kiv.common.NotifyWindow)) return 0;
    kiv.common.NotifyWindow = kNoWindow;
    kiv.common.NotifyText.clear();
    return 1;
}

// ---- Painting ----------------------------------------------------------------------

void PaintShortText(DeviceContext& dc, std::string_view text, const TextMetrics& metrics) {
    const int length = static_cast<int>(text.size());
    const int x = (kNotifyBoxChars * metrics.aveCharWidth) / 2 - (length * metrics.aveCharWidth) / 2;
    dc.TextOut(x, LineHeight(metrics), text);
}

void PaintWrappedText(DeviceContext& dc, std::string_view text, const TextMetrics& metrics) {
    const WrappedText wrapped = WrapText(text, kNotifyWrapWidth);
    for (std::size_t i = 0; i < wrapped.lines.size(); ++i) {
        dc.TextOut(2 * metrics.aveCharWidth, static_cast<int>(i + 1) * LineHeight(metrics), wrapped.lines[i]);
    }
}

LResult OnNotifyPaint(Program& kiv, WindowHandle window, Msg, WParam, LParam) {
    Ui& ui = kiv.ui();
    std::unique_ptr<DeviceContext> dc = ui.BeginPaint(window);
    if (!dc) return 0;
    dc->SetTextColor(ui.GetSysColor(SysColour::WindowText));
    dc->SetBkColor(ui.GetSysColor(SysColour::Window));
    const TextMetrics metrics = dc->GetTextMetrics();
    const std::string_view text = VisibleText(kiv.common.NotifyText);
    // A short text is one centred line, whatever it holds.
    if (text.size() < static_cast<std::size_t>(kNotifyWrapWidth)) {
        PaintShortText(*dc, text, metrics);
    } else {
        PaintWrappedText(*dc, text, metrics);
    }
    return 0;
}

LResult OnNotifyDefault(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    return kiv.ui().DefWindowProc(window, message, wParam, lParam);
}

constexpr std::array<MessageRow<Program>, 2> kNotifyMessages = {{
    {WM_PAINT, &OnNotifyPaint},
    {WM_NULL, &OnNotifyDefault},
}};

}  // namespace

std::int16_t NotifyBox(Program& kiv, WindowHandle parent, const std::string& text, const std::string& title,
                       std::uint32_t instance) {
    if (kiv.common.NotifyWindow != kNoWindow) return DestroyNotifyBox(kiv);
    return OpenNotifyBox(kiv, parent, text, title, instance);
}

std::int16_t CloseNotifyBox(Program& kiv) {
    if (kiv.common.NotifyWindow == kNoWindow) return 1;
    return DestroyNotifyBox(kiv);
}

std::int16_t CountNotifyLines(const std::string& text, int width) {
    const WrappedText wrapped = WrapText(VisibleText(text), width);
    if (wrapped.unwrappable) return -1;
    return static_cast<std::int16_t>(wrapped.lines.size());
}

LResult NOTIFYBOXPROC(Program& kiv, WindowHandle window, Msg message, WParam wParam, LParam lParam) {
    return DispatchMessageTable<Program>(kNotifyMessages, kiv, window, message, wParam, lParam);
}

}  // namespace kiv
