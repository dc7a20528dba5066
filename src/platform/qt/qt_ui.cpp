// The desktop backend's windows, messages, loops, timers and drawing.
#include "platform/qt/qt_ui.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QThread>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include "platform/qt/qt_session.h"
#include "platform/qt/qt_text.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_rules.h"
#include "platform/ui/window_table.h"

namespace kiv::qt {
namespace {

// A paint context that also notes each text drawn, for the transcript.
// A paint context that also notes each text drawn, for the transcript and, with its place,
// for screen readers.
class TextNotingDc : public QtDc {
public:
    TextNotingDc(std::vector<std::string>* noted, std::vector<PaintedText>* placed, GdiTable& gdi, IconSource icons,
                 QPaintDevice* device, QPainter* painter, QSize extent, FontHandle font)
        : QtDc(gdi, std::move(icons), device, painter, extent, font), noted_(noted), placed_(placed) {}
    void TextOut(int x, int y, std::string_view text) override {
        if (noted_) noted_->emplace_back(text);
        if (placed_ && !text.empty()) {
            Size extent = GetTextExtent(text);
            placed_->push_back({QRect(x, y, extent.cx, extent.cy), ToQt(text)});
        }
        QtDc::TextOut(x, y, text);
    }
    int DrawText(std::string_view text, const Rect& rect, unsigned format) override {
        std::string shown = (format & DT_NOPREFIX) ? std::string(text) : script::WithoutPrefixes(text);
        if (noted_) noted_->push_back(shown);
        if (placed_ && !shown.empty())
            placed_->push_back({QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQt(shown)});
        return QtDc::DrawText(text, rect, format);
    }

private:
    std::vector<std::string>* noted_;
    std::vector<PaintedText>* placed_;
};

// Used both by ClientOf and by GetSystemMetrics, so the frame a program reckons with is the one
// its client area is computed from.
constexpr int kBorder = 1;

// The height of a one-line menu bar in the desktop's style and font.
int MenuBarHeight() {
    // Measured on the first call and kept, so a later change of style or font is not seen. The bar
    // gets one menu so that its size hint includes an item. It is a widget, so the QApplication
    // must already exist.
    static const int height = [] {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("&File"));
        return bar.sizeHint().height();
    }();
    return height;
}

int CaptionHeight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Built from width and height because QRect::right() is one less than the edge: a QRect at 10 that
// is 30 wide reports right() as 39, while the Rect needs 40.
Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

QtUi::QtUi(QtUiOptions options)
    : WindowManager(options.resources, nullptr), options_(std::move(options)), fonts_(ResolveDesktopFonts()),
      gdi_(fonts_), context_(std::make_unique<QObject>()) {
    if (options_.script) {
        QtScriptOptions& script = *options_.script;
        driver_ = std::make_unique<script::ScriptDriver>(script::ScriptRun{std::move(script.steps), script.scriptLines,
                                                                           std::move(script.transcript), options_.clock,
                                                                           script.exitOnStop, script.fileFaults},
                                                         static_cast<script::ScriptHooks&>(*this), *this);
        options_.script.reset();
        SetLog(&driver_->windowLog());
        captureObjects_ = std::make_unique<script::GdiObjects>();
    }
    if (!options_.screenshotDir.empty()) {
        QDir().mkpath(QString::fromStdString(options_.screenshotDir));
        // A blinking caret would make two pictures of the same dialog differ.
        QApplication::setCursorFlashTime(0);
    }
    bool fakeClock = dynamic_cast<FakeClock*>(options_.clock) != nullptr;
    session_ = std::make_unique<SessionWatch>(*this, /*watchClock=*/!fakeClock && !Scripted());
}

QtUi::~QtUi() {
    session_.reset();
    Timers().Clear();
    if (hourglass_) QApplication::restoreOverrideCursor();
    delete help_.data();
    // Dialogs first: they may be children of a main window.
    for (bool dialogs : {true, false})
        for (auto& [handle, model] : Windows())
            if (auto* window = static_cast<Window*>(model.get()); window->dialog == dialogs && window->widget)
                delete window->widget.data();
    for (auto& [handle, bar] : bars_) delete bar.data();
}

QWidget* QtUi::WidgetOf(WindowHandle window) {
    Window* found = Find(window);
    return found ? found->widget.data() : nullptr;
}

// ---- Windows ---------------------------------------------------------------------------

Rect QtUi::ClientOf(const WindowModel& model) const {
    const auto& window = static_cast<const Window&>(model);
    if (window.dialog) {
        QSize size = window.dialogWidget ? window.dialogWidget->Client()->size() : QSize();
        return {0, 0, size.width(), size.height()};
    }
    return MainClientRect(window.outer, kBorder, CaptionHeight(), window.menu != kNoMenu ? MenuBarHeight() : 0);
}

QWidget* QtUi::OwnerWidget(WindowHandle owner) {
    Window* window = Find(owner);
    // Qt wants a top-level widget as the parent of a dialog, hence window(). An unknown owner
    // gives null, which means no parent.
    return window && window->widget ? window->widget->window() : nullptr;
}

// The owner of a dialog or box that has gone is the active window again, and its control
// that had the focus has it again now, in order with what the program does next.
void QtUi::ActivateOwner(WindowHandle owner) {
    QWidget* widget = OwnerWidget(owner);
    if (!widget || !widget->isVisible()) return;
    widget->activateWindow();
    QApplication::setActiveWindow(widget);
}

void QtUi::ApplyWindowFlags(Window& window) {
    if (!window.main) return;
    // CustomizeWindowHint switches off Qt's default title bar buttons, so that only those added
    // below appear. Each needs both its style bit and its command still present in the system
    // menu.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    auto kept = [&](SystemCommand command) { return !window.systemMenu.Deleted(command); };
    if ((window.style & WS_SYSMENU) && kept(SystemCommand::Close))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((window.style & WS_MINIMIZEBOX) && kept(SystemCommand::Minimize)) flags |= Qt::WindowMinimizeButtonHint;
    if ((window.style & WS_MAXIMIZEBOX) && kept(SystemCommand::Maximize)) flags |= Qt::WindowMaximizeButtonHint;
    // Setting flags hides the window even when they are the same as before, so an unchanged set is
    // left alone.
    if (window.main->windowFlags() == flags) return;
    bool visible = window.main->isVisible();
    window.main->setWindowFlags(flags);
    // New flags hide a window; it comes back as it was.
    if (visible) window.main->show();
}

// A main window is a top-level widget with the class's icon, at its place and size.
void QtUi::MainWindowMade(WindowModel& model) {
    auto& window = static_cast<Window&>(model);
    window.bridge = std::make_unique<Bridge>(*this, window.handle);
    window.main = new MainWidget(*window.bridge);
    window.widget = window.main;
    window.main->setWindowTitle(ToQt(window.title));
    if (QImage* icon = Icon(window.iconName)) {
        QIcon windowIcon(QPixmap::fromImage(*icon));
        window.main->setWindowIcon(windowIcon);
        if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(windowIcon);
    }
    ApplyWindowFlags(window);
    window.main->move(window.outer.left, window.outer.top);
    Rect client = ClientOf(window);
    window.main->SetClientSize(QSize(client.Width(), client.Height()));
}

void QtUi::WindowHiding(WindowModel& window) {
    if (QWidget* widget = static_cast<Window&>(window).widget) widget->hide();
}

void QtUi::WindowGone(WindowModel& model) {
    auto& window = static_cast<Window&>(model);
    if (window.loop) window.loop->exit();
    if (window.widget) window.widget->deleteLater();
    if (window.handle == TheMainWindow() && help_) help_->close();
}

void QtUi::ShowStateChanged(WindowModel& model, ShowCommand command) {
    QWidget* widget = static_cast<Window&>(model).widget;
    if (!widget) return;
    switch (model.show) {
    case ShowState::Hidden: widget->hide(); break;
    case ShowState::Normal:
        widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        widget->showNormal();
        RaiseWindow(widget);
        widget->activateWindow();
        break;
    case ShowState::Minimized:
        // An icon shown without activation stays so until the program shows it normally.
        if (command == ShowCommand::ShowMinNoActive) widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        widget->showMinimized();
        break;
    }
}

void QtUi::BringToFront(WindowModel& model) {
    if (QWidget* widget = static_cast<Window&>(model).widget) {
        RaiseWindow(widget);
        widget->activateWindow();
    }
}

void QtUi::InvalidateClient(WindowModel& window) {
    static_cast<Window&>(window).invalid = QRegion(ToQRect(ClientOf(window)));
}

void QtUi::WindowShown(WindowModel& model) {
    auto& window = static_cast<Window&>(model);
    if (!window.screenshots) Screenshot(window);
}

// The user (or the desktop) minimized or restored the window.
void QtUi::WindowStateChanged(Window& window) {
    if (!window.widget || window.show == ShowState::Hidden) return;
    ShowState now = window.widget->isMinimized() ? ShowState::Minimized : ShowState::Normal;
    // A change made by ShowWindow ends here, because it has already stored the new state. Only a
    // change from outside gets logged and sent on as WM_SIZE.
    if (now == window.show) return;
    window.show = now;
    LogShow(window);
    SendSize(window);
}

void QtUi::PaintNow(WindowModel& model) {
    auto* window = &static_cast<Window&>(model);
    if (window->show != ShowState::Normal || window->invalid.isEmpty()) return;
    QWidget* client = window->main         ? static_cast<QWidget*>(window->main->Client())
                    : window->dialogWidget ? window->dialogWidget->Client()
                                           : nullptr;
    QWindow* native = client ? client->window()->windowHandle() : nullptr;
    if (client && client->isVisible() && native && native->isExposed()) client->repaint(window->invalid);
    else if (window->main) PaintAhead(*window);
}

// The old desktop paints a window that is shown at once when the program asks, and once.
// Qt paints only what the desktop has exposed, which comes later: the window is painted
// now into a picture the exposure shows.
void QtUi::PaintAhead(Window& window) {
    Rect area = ClientOf(window);
    qreal ratio = window.main->devicePixelRatioF();
    // Sized in device pixels: an area of 200 by 100 at a ratio of 2 needs an image of 400 by 200.
    // The ratio set below lets the painter keep using the 200 by 100 coordinates. At least one
    // pixel each way, since Qt cannot paint on a null image.
    QImage ahead(QSize(std::max(1, area.Width()), std::max(1, area.Height())) * ratio, QImage::Format_RGB32);
    ahead.setDevicePixelRatio(ratio);
    ahead.fill(ToQColor(GetSysColor(window.background)));
    // An earlier picture not yet shown is copied in first, as only part of the window may be
    // painted anew on top of it.
    if (!window.paintedAhead.isNull()) {
        QPainter keep(&ahead);
        keep.drawImage(0, 0, window.paintedAhead);
    }
    {
        // The painter lives in its own block because it must finish with the image before the
        // image is moved away below.
        QPainter painter(&ahead);
        PaintWindow(window, painter, window.invalid);
    }
    // The window may have been destroyed by its WM_PAINT handler, so it is found again before the
    // picture is stored.
    if (Window* still = Find(window.handle)) still->paintedAhead = std::move(ahead);
}

// What was painted ahead is shown, and only what is still invalid is painted. Once the
// desktop shows the window, its own surface keeps what is painted.
void QtUi::PaintClient(Window& window, QPainter& painter, const QRegion& region) {
    if (window.paintedAhead.isNull()) {
        PaintWindow(window, painter, region);
        return;
    }
    // The clip is needed for the picture alone; it is undone before the same painter goes on to
    // PaintWindow.
    painter.save();
    painter.setClipRegion(region);
    painter.drawImage(0, 0, window.paintedAhead);
    painter.restore();
    QWindow* native = window.main ? window.main->windowHandle() : nullptr;
    // Until the window is exposed the picture is kept, so that a paint before then, such as the
    // grab for a screenshot, can draw it again.
    if (native && native->isExposed()) window.paintedAhead = QImage();
    // Usually empty, as painting ahead already took its area out of the invalid region; then the
    // program gets no second WM_PAINT. An area invalidated since then is painted over the picture.
    QRegion still = region & window.invalid;
    if (!still.isEmpty()) PaintWindow(window, painter, still);
}

void QtUi::Invalidate(WindowModel& model, const Rect& area, bool erase) {
    auto* window = &static_cast<Window&>(model);
    if (area.IsEmpty()) return;
    QRect region = ToQRect(area);
    window->invalid += region;
    if (erase) window->noErase -= region;
    else window->noErase += region;
    QWidget* client = window->main         ? static_cast<QWidget*>(window->main->Client())
                    : window->dialogWidget ? window->dialogWidget->Client()
                                           : nullptr;
    if (client) client->update(region);
}

void QtUi::WindowResized(WindowModel& model) {
    auto& window = static_cast<Window&>(model);
    Rect client = ClientOf(window);
    if (window.main) window.main->SetClientSize(QSize(client.Width(), client.Height()));
}

Rect QtUi::WindowPlace(const WindowModel& model) {
    const auto& window = static_cast<const Window&>(model);
    if (window.widget && window.widget->isVisible()) {
        QPoint at = window.widget->frameGeometry().topLeft();
        if (window.dialog) return FromQRect(window.widget->frameGeometry());
        return OffsetRect(window.outer, at.x() - window.outer.left, at.y() - window.outer.top);
    }
    return window.outer;
}

void QtUi::AreaNamed(WindowModel& model, const Rect& area, const std::string& words) {
    auto& window = static_cast<Window&>(model);
    if (window.main) window.main->Client()->NameArea(ToQRect(area), ToQt(words));
}

void QtUi::TitleChanged(WindowModel& model) {
    auto& window = static_cast<Window&>(model);
    if (window.widget) window.widget->setWindowTitle(ToQt(window.title));
    if (window.dialogWidget) FitCaption(window);
}

// A disabled window takes no input. Only what the window holds is disabled (its menu bar,
// client area or controls), so that the dialogs it owns stay usable.
void QtUi::EnabledChanged(WindowModel& model, bool wasEnabled) {
    auto& window = static_cast<Window&>(model);
    bool enable = window.enabled;
    if (window.main) {
        window.main->Client()->setEnabled(enable);
        if (window.main->MenuBar()) window.main->MenuBar()->setEnabled(enable);
    } else if (window.dialogWidget) {
        // Disabled, the dialog's controls lose the focus; enabled again, the one that had
        // it has it back, as the dialog manager keeps it.
        if (!enable && wasEnabled) window.focusWhileDisabled = FocusIndex(window);
        window.dialogWidget->Client()->setEnabled(enable);
        int had = std::exchange(window.focusWhileDisabled, enable ? -1 : window.focusWhileDisabled);
        if (enable && !wasEnabled && had >= 0 && FocusIndex(window) < 0)
            window.controls[static_cast<std::size_t>(had)].widget->setFocus(Qt::ActiveWindowFocusReason);
    }
}

int QtUi::SystemMetricOf(SystemMetric metric) {
    switch (metric) {
    case SystemMetric::CxBorder:
    case SystemMetric::CyBorder: return kBorder;
    case SystemMetric::CyCaption: return CaptionHeight();
    case SystemMetric::CyMenu: return MenuBarHeight();
    case SystemMetric::CxScreen:
        return QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry().width() : 640;
    case SystemMetric::CyScreen:
        return QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry().height() : 480;
    default: return 0;
    }
}

void QtUi::CloseRequested(Window& window) {
    // EnableWindow disables only the contents, so the title bar's close button still works on a
    // disabled window and has to be refused here. Otherwise a window could be closed beneath its
    // modal dialog.
    if (!window.enabled || window.systemMenu.Grayed(SystemCommand::Close)) return;
    SendMessage(window.handle, WM_CLOSE, 0, 0);
}

// ---- Messages and loops ------------------------------------------------------------------

void QtUi::SchedulePump() {
    // One pump empties the whole queue, so many posts share one scheduled call. Scripted loops
    // dispatch the queue themselves and need none.
    if (pumpScheduled_ || Scripted()) return;
    pumpScheduled_ = true;
    QTimer::singleShot(0, context_.get(), [this] {
        // Cleared before pumping, not after: a message may open a dialog whose nested loop runs
        // inside this very Pump, and that loop needs a pump of its own to receive messages.
        pumpScheduled_ = false;
        Pump();
    });
}

// Handles the posted messages in order (each may run a loop of its own), then ends the
// main loop when the quit request is waiting and no nested loop runs.
void QtUi::Pump() {
    while (DispatchQueued()) {
    }
    if (Messages().QuitRequested() && mainLoop_ && nestedLoops_ == 0) mainLoop_->exit(Messages().QuitCode());
}

void QtUi::ProcessQtEvents() {
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    // Ends as soon as Qt has nothing to do. The limit of 100 rounds keeps events that always cause
    // new ones from holding the program here forever.
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents)) break;
    }
}

int QtUi::RunMainLoop() {
    if (Scripted()) {
        while (true) {
            if (DispatchQueued()) continue;
            if (Messages().QuitRequested()) return Messages().TakeQuit();
            ProcessQtEvents();
            if (!Messages().empty()) continue;
            driver_->TakeSteps({Target::Kind::Main, TheMainWindow(), nullptr});
        }
    }
    while (DispatchQueued()) {
    }
    if (!Messages().QuitRequested() && !sessionEnded_) {
        QEventLoop loop;
        mainLoop_ = &loop;
        loop.exec();
        mainLoop_ = nullptr;
    }
    int code = Messages().TakeQuit();
    return sessionEnded_ ? 0 : code;
}

bool QtUi::PumpOnce() {
    if (DispatchQueued()) return true;
    if (!Scripted()) {
        QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
        QCoreApplication::sendPostedEvents();
        bool handled = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
        return DispatchQueued() || handled;
    }
    ProcessQtEvents();
    if (DispatchQueued()) return true;
    // The user may act on a modeless dialog (the printing dialog's "Cancel") while the
    // program pumps: when the next step names one, the steps act on it now.
    return driver_->TakeStepsOnNamedDialog();
}

void QtUi::RunNestedLoop(Window& dialog) {
    WindowHandle handle = dialog.handle;
    ++nestedLoops_;
    if (Scripted()) {
        while (true) {
            Window* still = Find(handle);
            if (!still || still->ended) break;
            if (DispatchQueued()) continue;
            ProcessQtEvents();
            still = Find(handle);
            if (!still || still->ended) break;
            if (!Messages().empty()) continue;
            driver_->TakeSteps({Target::Kind::Dialog, handle, nullptr});
        }
    } else if (!sessionEnded_) {
        QEventLoop loop;
        dialog.loop = &loop;
        SchedulePump();
        loop.exec();
        At(handle).loop = nullptr;
    }
    --nestedLoops_;
    SchedulePump();
}

// ---- Timers ------------------------------------------------------------------------------

namespace {

struct QtTimer : NativeTimer {
    explicit QtTimer(QObject* parent) : timer(parent) {}
    QTimer timer;
};

}  // namespace

// A scripted run keeps time by its `wait` steps only; otherwise a Qt timer fires it.
void QtUi::TimerStarted(TimerModel& timer) {
    timer.due = clock_.elapsedMs + timer.interval;
    if (Scripted()) return;
    auto native = std::make_unique<QtTimer>(context_.get());
    native->timer.setInterval(static_cast<int>(timer.interval));
    QObject::connect(&native->timer, &QTimer::timeout, context_.get(),
                     [this, window = timer.window, id = timer.id] { FireTimer(window, id); });
    native->timer.start();
    timer.native = std::move(native);
}

// Sent directly, without passing through the queue. For a window that no longer exists SendMessage
// does nothing.
void QtUi::FireTimer(WindowHandle window, unsigned id) { SendMessage(window, WM_TIMER, static_cast<WParam>(id), 0); }

void QtUi::FireTimersUntil(long long until) {
    RunTimersUntil(Timers(), clock_, dynamic_cast<FakeClock*>(options_.clock), until,
                   [this](WindowHandle window, unsigned id) {
                       FireTimer(window, id);
                       do {
                           while (DispatchQueued()) {
                           }
                           ProcessQtEvents();
                       } while (!Messages().empty());
                   });
}

// ---- Painting ----------------------------------------------------------------------------

void QtUi::PaintWindow(Window& window, QPainter& painter, const QRegion& region) {
    if (window.main) {
        QRegion erase = region - window.noErase;
        for (const QRect& r : erase) painter.fillRect(r, ToQColor(GetSysColor(window.background)));
    }
    window.noErase -= region;
    window.invalid -= region;
    WindowHandle outer = painting_;
    QPainter* outerPainter = paintPainter_;
    QRegion outerRegion = paintRegion_;
    painting_ = window.handle;
    paintPainter_ = &painter;
    paintRegion_ = region;
    std::vector<std::string> texts;
    std::vector<std::string>* outerTexts = std::exchange(paintTexts_, &texts);
    std::vector<PaintedText> placed;
    std::vector<PaintedText>* outerPlaced = std::exchange(paintPlaced_, &placed);
    WindowHandle handle = window.handle;
    SendMessage(handle, WM_PAINT, 0, 0);
    painting_ = outer;
    paintPainter_ = outerPainter;
    paintRegion_ = outerRegion;
    paintTexts_ = outerTexts;
    paintPlaced_ = outerPlaced;
    if (Window* still = Find(handle); still && still->main)
        still->main->Client()->NotePainted(region.boundingRect(), std::move(placed));
    LogShownTexts(handle, std::move(texts));
}

// What a small window such as the notify box says is part of what the user saw; the main
// window's drawing is not written.
void QtUi::LogShownTexts(WindowHandle handle, std::vector<std::string> texts) {
    Window* window = Find(handle);
    if (!window || window->dialog || handle == TheMainWindow() || texts.empty() || texts == window->shownTexts) return;
    for (const std::string& text : texts) LogLine(script::WindowTextLine(text));
    window->shownTexts = std::move(texts);
}

void QtUi::Bridge::PaintClient(QPainter& painter, const QRegion& region) {
    if (Window* window = ui_.Find(handle_)) ui_.PaintClient(*window, painter, region);
}

void QtUi::Bridge::CloseRequested() {
    Window* window = ui_.Find(handle_);
    if (!window) return;
    if (window->dialog) ui_.DialogCloseRequested(*window);
    else ui_.CloseRequested(*window);
}

void QtUi::Bridge::StateChanged() {
    if (Window* window = ui_.Find(handle_)) ui_.WindowStateChanged(*window);
}

std::unique_ptr<DeviceContext> QtUi::PaintContext(WindowHandle handle, Rect* invalid) {
    Window* window = Find(handle);
    IconSource icons = [this](std::string_view name) { return Icon(name); };
    if (window && painting_ == handle && paintPainter_) {
        if (invalid) *invalid = FromQRect(paintRegion_.boundingRect());
        Rect client = ClientOf(*window);
        return std::make_unique<TextNotingDc>(paintTexts_, paintPlaced_, gdi_, icons, paintPainter_->device(),
                                              paintPainter_, QSize(client.Width(), client.Height()),
                                              StockHandle(StockFont::System));
    }
    // Outside a paint of the window nothing is shown: the window is painted when Qt
    // paints it, and what it asked to repaint is asked again then.
    if (invalid) *invalid = {};
    Rect client = window ? ClientOf(*window) : Rect{0, 0, 1, 1};
    return std::make_unique<SurfaceDc>(gdi_, icons, nullptr, QSize(client.Width(), client.Height()), nullptr);
}

std::unique_ptr<DeviceContext> QtUi::MeasuringContext(WindowHandle handle) {
    Window* window = Find(handle);
    Rect client = window
                    ? ClientOf(*window)
                    : Rect{0, 0, GetSystemMetrics(SystemMetric::CxScreen), GetSystemMetrics(SystemMetric::CyScreen)};
    return std::make_unique<SurfaceDc>(
        gdi_, [this](std::string_view name) { return Icon(name); }, nullptr, QSize(client.Width(), client.Height()),
        nullptr);
}

PenHandle QtUi::NewPen(PenStyle style, int width, Colour colour) { return gdi_.AddPen(style, width, colour); }

BrushHandle QtUi::NewBrush(Colour colour) { return gdi_.AddBrush(colour); }

FontHandle QtUi::NewFont(int height, int weight, const std::string& face) {
    return gdi_.AddFont(MakeFont(height, weight, face, fonts_));
}

bool QtUi::ReleasePen(PenHandle pen) { return gdi_.DeletePen(pen); }
bool QtUi::ReleaseBrush(BrushHandle brush) { return gdi_.DeleteBrush(brush); }
bool QtUi::ReleaseFont(FontHandle font) { return gdi_.DeleteFont(font); }

// ---- Screenshots -------------------------------------------------------------------------

void QtUi::Screenshot(Window& window) {
    if (options_.screenshotDir.empty() || !window.widget) return;
    std::string name = window.dialog ? std::string(window.tmpl->name) : window.className;
    // Counts the pictures of this one window, which ShowWindow checks; the number in the file name
    // comes from the counter shared by the windows.
    ++window.screenshots;
    ScreenshotWidget(window.widget, name, screenshotCounter_);
}

void QtUi::ScreenshotWidget(QWidget* widget, const std::string& name, int& counter) {
    if (options_.screenshotDir.empty() || !widget || !widget->isVisible()) return;
    char number[16];
    // Padded so that the files sort in the order they were taken: the seventh picture of "About"
    // is 007-About.png. The counter moves only when a picture is really taken, as the checks come
    // before it.
    std::snprintf(number, sizeof number, "%03d", ++counter);
    QString file = QString::fromStdString(options_.screenshotDir) + QStringLiteral("/") + QString::fromLatin1(number) +
                   QStringLiteral("-") + QString::fromStdString(name) + QStringLiteral(".png");
    Framed(widget).save(file, "PNG");
}

// The window as the desktop shows it: offscreen there is no window manager to draw a
// title bar and frame, so the picture gets the style's own around the window's contents.
QImage QtUi::Framed(QWidget* widget) {
    QImage inside = widget->grab().toImage();
    Qt::WindowFlags flags = widget->windowFlags();
    if ((flags & Qt::FramelessWindowHint) || !(flags & Qt::WindowTitleHint)) return inside;
    QStyleOptionTitleBar bar;
    bar.initFrom(widget);
    bar.text = widget->windowTitle();
    bar.icon = widget->windowIcon();
    bar.titleBarFlags = flags;
    bar.titleBarState = Qt::WindowActive;
    bar.state |= QStyle::State_Active;
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu;
    if (flags & Qt::WindowCloseButtonHint) bar.subControls |= QStyle::SC_TitleBarCloseButton;
    if (flags & Qt::WindowMinimizeButtonHint) bar.subControls |= QStyle::SC_TitleBarMinButton;
    if (flags & Qt::WindowMaximizeButtonHint) bar.subControls |= QStyle::SC_TitleBarMaxButton;
    int border = 1;
    int height = widget->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, widget);
    // Drawn in the widget's own units, at the scale of its picture (2 at 2x scaling), so that
    // a scaled desktop's picture is whole at its full size.
    qreal scale = inside.devicePixelRatio();
    QSize contents = inside.deviceIndependentSize().toSize();
    QSize whole(contents.width() + 2 * border, contents.height() + height + 2 * border);
    QImage framed(whole * scale, QImage::Format_ARGB32_Premultiplied);
    framed.setDevicePixelRatio(scale);
    framed.fill(widget->palette().color(QPalette::Dark));
    QPainter painter(&framed);
    bar.rect = QRect(border, border, contents.width(), height);
    bar.palette.setColor(QPalette::Highlight, widget->palette().color(QPalette::Highlight));
    widget->style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, widget);
    painter.drawImage(QPointF(border, border + height), inside);
    return framed;
}

}  // namespace kiv::qt
