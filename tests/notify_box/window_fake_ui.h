// A recording Ui that also keeps windows: classes, top-level windows with their procedures,
// painting into a recording device context with fixed font metrics, and a log of what the
// user would have seen happen, in order.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../support/fake_ui.h"

namespace kiv::testing {

// One TextOut call, with the position the painter passed. The defaulted equality compares both
// coordinates and the text, so a test can check a whole list of drawn lines at once.
struct TextDrawn {
    int x;
    int y;
    std::string text;
    friend bool operator==(const TextDrawn&, const TextDrawn&) = default;
};

// The rect is the outer rectangle in screen coordinates, stored as right and bottom edges rather
// than as a size.
struct FakeWindow {
    std::string className;
    std::string title;
    std::uint32_t style = 0;
    Rect rect;
    WindowHandle owner = kNoWindow;
    bool visible = false;
    std::vector<TextDrawn> painted;  // every TextOut of every paint, in order
};

class WindowFakeUi : public FakeUi {
public:
    // The font every context reports: 18-pixel lines, 7-pixel average characters.
    static constexpr TextMetrics kMetrics{16, 13, 3, 2, 2, 7, 14};
    static constexpr int kBorder = 1;
    static constexpr int kCaption = 20;
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    // Logged before the base class handles the box, so the entry stands at the moment the box
    // opens. Only the text goes into the log; the caption, icon and buttons do not.
    int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                   MbButtons buttons, int defaultButton = 1, bool systemModal = false) override {
        log.push_back("box: " + text);
        return FakeUi::MessageBox(owner, text, caption, icon, buttons, defaultButton, systemModal);
    }
    // Every kind other than the hourglass is logged as "arrow".
    void SetCursor(CursorKind cursor) override {
        log.push_back(cursor == CursorKind::Hourglass ? "hourglass" : "arrow");
        FakeUi::SetCursor(cursor);
    }

    // Emplace keeps an existing entry, so registering a name twice returns false and the first
    // procedure stays in use. The refused call is counted too.
    bool RegisterClass(const WindowClass& windowClass) override {
        ++registerCalls;
        return classes.emplace(windowClass.name, windowClass).second;
    }
    // A new window starts hidden and unpainted. The size becomes edges: x 10 with cx 100 gives
    // left 10 and right 110. An unregistered class is refused before a handle is used or anything
    // is logged.
    WindowHandle CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x,
                              int y, int cx, int cy, WindowHandle owner = kNoWindow) override {
        if (failCreateWindow || !classes.count(className)) return kNoWindow;
        WindowHandle handle = nextHandle++;
        windows[handle] = FakeWindow{className, title, style, Rect{x, y, x + cx, y + cy}, owner, false, {}};
        log.push_back("create: " + title);
        // The window must already be in the map here, because Send finds the procedure through it.
        // A procedure that answers -1 vetoes the window, which then goes without a WM_DESTROY,
        // though its "create" entry stays in the log.
        if (Send(handle, WM_CREATE) == -1) {
            windows.erase(handle);
            return kNoWindow;
        }
        return handle;
    }
    // WM_DESTROY goes out while the handle is still valid, so the procedure can query its window.
    // The copy is taken afterwards and keeps the painted text readable once the window is gone.
    bool DestroyWindow(WindowHandle window) override {
        if (!windows.count(window)) return false;
        Send(window, WM_DESTROY);
        destroyed.push_back(windows.at(window));
        windows.erase(window);
        log.push_back("destroy");
        return true;
    }
    bool IsWindow(WindowHandle window) override { return windows.count(window) != 0; }
    // Returns whether the window was visible before, not whether the call worked. Showing only
    // marks the window as needing paint; the drawing waits for UpdateWindow or a WM_PAINT sent
    // directly.
    bool ShowWindow(WindowHandle window, ShowCommand command) override {
        auto found = windows.find(window);
        if (found == windows.end()) return false;
        bool was = found->second.visible;
        found->second.visible = command != ShowCommand::Hide;
        needsPaint_[window] = found->second.visible;
        log.push_back("show");
        return was;
    }
    // Paints at once, but only a visible window with a paint pending. BeginPaint clears the mark,
    // so a second call without another ShowWindow sends nothing.
    void UpdateWindow(WindowHandle window) override {
        auto found = windows.find(window);
        if (found == windows.end() || !found->second.visible || !needsPaint_[window]) return;
        Send(window, WM_PAINT);
    }
    Rect GetWindowRect(WindowHandle window) override {
        auto found = windows.find(window);
        return found == windows.end() ? Rect{} : found->second.rect;
    }
    int GetSystemMetrics(SystemMetric metric) override {
        switch (metric) {
        case SystemMetric::CxBorder:
        case SystemMetric::CyBorder: return kBorder;
        case SystemMetric::CyCaption: return kCaption;
        case SystemMetric::CxScreen: return kScreenWidth;
        case SystemMetric::CyScreen: return kScreenHeight;
        default: return 0;
        }
    }
    Colour GetSysColor(SysColour colour) override {
        return colour == SysColour::WindowText ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    }
    // Only records the message. A WM_CLOSE that reaches this procedure therefore leaves the window
    // in place.
    LResult DefWindowProc(WindowHandle, Msg message, WParam, LParam) override {
        defaultMessages.push_back(message);
        return 0;
    }
    // Delivered before returning and without looking at the paint mark, so a WM_PAINT sent here
    // repaints even when UpdateWindow would not.
    LResult SendMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) override {
        return Send(window, message, wParam, lParam);
    }
    // kNoWindow gives a context on the screen.
    std::unique_ptr<DeviceContext> GetDC(WindowHandle window) override {
        if (window != kNoWindow && !windows.count(window)) return nullptr;
        // With null targets the context can measure text, but what is drawn or coloured through it
        // is not recorded.
        return std::make_unique<Dc>(nullptr, nullptr);
    }
    std::unique_ptr<DeviceContext> BeginPaint(WindowHandle window, Rect* invalid = nullptr) override {
        auto found = windows.find(window);
        if (found == windows.end()) return nullptr;
        // The whole window counts as invalid, moved to origin 0,0. Caption and borders are not
        // taken off the size.
        if (invalid) *invalid = Rect{0, 0, found->second.rect.Width(), found->second.rect.Height()};
        needsPaint_[window] = false;
        log.push_back("paint");
        // The context writes straight into the window's own list, so it must not be used after
        // that window is destroyed. Lines are appended: painting one line twice leaves two
        // entries.
        return std::make_unique<Dc>(&found->second.painted, &textColours);
    }

    // A window of another class, to stand as a parent.
    WindowHandle MakeParent(const Rect& rect) {
        WindowClass parentClass;
        parentClass.name = "TestParent";
        parentClass.proc = [](WindowHandle, Msg, WParam, LParam) -> LResult { return 0; };
        // Later calls find the class already there and leave it alone, so a test may make several
        // parents.
        classes.emplace(parentClass.name, parentClass);
        WindowHandle handle = nextHandle++;
        // Put straight into the map, so the parent gets no WM_CREATE and leaves no trace in the
        // log a test compares.
        windows[handle] = FakeWindow{"TestParent", "parent", 0, rect, kNoWindow, true, {}};
        return handle;
    }

    std::map<std::string, WindowClass> classes;
    std::map<WindowHandle, FakeWindow> windows;
    std::vector<FakeWindow> destroyed;  // windows as they were when destroyed
    std::vector<std::string> log;
    std::vector<Msg> defaultMessages;
    std::vector<Colour> textColours;  // text colour, then background colour, of every paint
    int registerCalls = 0;
    bool failCreateWindow = false;
    // Only ever counts up, so the handle of a destroyed window is not given to a later one.
    WindowHandle nextHandle = 100;

private:
    class Dc : public DeviceContext {
    public:
        Dc(std::vector<TextDrawn>* painted, std::vector<Colour>* colours) : painted_(painted), colours_(colours) {}
        PenHandle SelectPen(PenHandle) override { return {}; }
        BrushHandle SelectBrush(BrushHandle) override { return {}; }
        FontHandle SelectFont(FontHandle) override { return {}; }
        TextMetrics GetTextMetrics() override { return kMetrics; }
        // Each character counts as the average width, so 21 characters measure 21 * 7 = 147
        // pixels.
        Size GetTextExtent(std::string_view text) override {
            return {static_cast<int>(text.size()) * kMetrics.aveCharWidth, kMetrics.height};
        }
        int GetDeviceCaps(DeviceCap) override { return 0; }
        Colour SetTextColor(Colour colour) override {
            if (colours_) colours_->push_back(colour);
            return {};
        }
        Colour SetBkColor(Colour colour) override {
            if (colours_) colours_->push_back(colour);
            return {};
        }
        BackgroundMode SetBkMode(BackgroundMode) override { return BackgroundMode::Opaque; }
        Point MoveTo(int, int) override { return {}; }
        void LineTo(int, int) override {}
        void Rectangle(int, int, int, int) override {}
        void FillRect(const Rect&, BrushHandle) override {}
        void TextOut(int x, int y, std::string_view text) override {
            if (painted_) painted_->push_back({x, y, std::string(text)});
        }
        int DrawText(std::string_view, const Rect&, unsigned) override { return 0; }
        bool DrawIcon(int, int, std::string_view) override { return false; }

    private:
        std::vector<TextDrawn>* painted_;
        std::vector<Colour>* colours_;
    };

    // An unknown handle yields 0 and calls nothing. The class lookup would throw for a missing
    // name, but both ways of making a window make sure of the class first. The iterator is not
    // used after the call, as the procedure may destroy its own window.
    LResult Send(WindowHandle window, Msg message, WParam wParam = 0, LParam lParam = 0) {
        auto found = windows.find(window);
        if (found == windows.end()) return 0;
        WindowProc proc = classes.at(found->second.className).proc;
        return proc(window, message, wParam, lParam);
    }

    // Set or cleared by ShowWindow, cleared by BeginPaint and read by UpdateWindow. A handle
    // without an entry reads as false.
    std::map<WindowHandle, bool> needsPaint_;
};

}  // namespace kiv::testing
