// The desktop backend: the platform UI layer on Qt 6 Widgets and Qt Print Support.
//
// Windows and dialogs are real top-level widgets; a dialog's controls stand at their
// template places converted by the dialog font. Kiv's messages ride on Qt's event loop: a
// posted message is queued here and handled when the loop that runs next comes back to
// it; WM_PAINT comes from Qt's paint events, with the painter of that paint. Modal
// dialogs and message boxes run nested event loops, so the main window keeps its timer
// and its paints meanwhile.
//
// With KIV_SCRIPT set the backend follows the script of docs/automation.md: where the
// program waits for the user, the steps act on the real widgets through Qt's own event
// delivery, and the transcript is written as the script backend writes it.
#pragma once

#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/qt/qt_device_context.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_windows.h"
#include "platform/automation/recorded_drawing.h"
#include "platform/automation/script_driver.h"
#include "platform/automation/step_clock.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_rules.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timer_table.h"
#include "platform/ui/ui.h"
#include "platform/ui/window_manager.h"
#include "platform/ui/window_table.h"

class QMenuBar;
class QMenu;
class QAction;
class QTimer;
class QMessageBox;
class QTextBrowser;
class QSocketNotifier;

namespace kiv::qt {

class QtUi;
class SessionWatch;

// A script run on the real widgets (the automation protocol), when the environment asks
// for one.
struct QtScriptOptions {
    std::vector<script::Step> steps;
    std::unique_ptr<script::Transcript> transcript;
    int scriptLines = 0;  // the script's last line, for the stop line at its end
    // How a stopped run ends: the process exits with the code (the program), or
    // script::ScriptStopped is thrown (in-process tests).
    bool exitOnStop = true;
    FaultyFiles* fileFaults = nullptr;  // what `files` steps set; null: none
};

struct QtUiOptions {
    Clock* clock = nullptr;
    ResourceLookup resources;
    std::optional<QtScriptOptions> script;
    std::string screenshotDir;  // KIV_SCREENSHOTS: PNGs of what is shown
};

class QtUi : public WindowManager, private script::ScriptHooks {
public:
    explicit QtUi(QtUiOptions options);
    ~QtUi() override;

    // The widget of a window or dialog (for tests and screenshots); nullptr for none.
    QWidget* WidgetOf(WindowHandle window);
    // The picture KIV_SCREENSHOTS saves of a top-level widget: its contents at the screen's
    // scale, with the style's title bar and frame around them where no window manager drew
    // them.
    static QImage Framed(QWidget* widget);
    // Options handed to the print queue with every job ("job-hold-until=indefinite").
    void SetPrintJobOptions(std::vector<std::string> options) { lpOptions_ = std::move(options); }
    // The end of the session as the desktop asks for it (session manager, SIGTERM): every
    // top-level window is asked; when all agree they are told, and the program's loops end.
    // False when one refused.
    bool EndSession();
    // What WM_TIMECHANGE's broadcast does when the real-time clock jumped.
    void ClockJumped();
    // A scripted run's transcript so far, and its stop (see QtScriptOptions::exitOnStop).
    const script::Transcript& transcript() const { return driver_->transcript(); }
    [[noreturn]] void StopRun(const std::string& why) { driver_->Stop(why); }

    // ---- What the backend does for the window manager (ui_driver.h) ----
    void SoundBeep() override;
    void ShowCursorKind(CursorKind cursor) override;
    void PaintNow(WindowModel& window) override;
    void Invalidate(WindowModel& window, const Rect& area, bool erase) override;
    int RunMainLoop() override;
    bool PumpOnce() override;
    std::unique_ptr<DeviceContext> PaintContext(WindowHandle window, Rect* invalid) override;
    std::unique_ptr<DeviceContext> MeasuringContext(WindowHandle window) override;
    PenHandle NewPen(PenStyle style, int width, Colour colour) override;
    BrushHandle NewBrush(Colour colour) override;
    FontHandle NewFont(int height, int weight, const std::string& face) override;
    bool ReleasePen(PenHandle pen) override;
    bool ReleaseBrush(BrushHandle brush) override;
    bool ReleaseFont(FontHandle font) override;
    std::unique_ptr<PrinterContext> OpenPrinter(const std::string& driver, const std::string& device,
                                                const std::string& port) override;
    bool ShowHelp(WindowHandle window, const std::string& helpFile, HelpCommand command) override;
    std::unique_ptr<Profile> DesktopProfile() override;
    // Qt's system tray icon; in a scripted run the script's tray in front of it (qt_desktop.cpp).
    Tray* GetTray() override;
    int ProgramEnds(int exitCode) override;
    DateAnswer RequestSystemDate(SystemDate& service, int year, int month, int day,
                                 const WhileWaiting& whileWaiting) override;

private:
    // A control: its model and the widget that shows it (owned by the dialog widget).
    struct Control : ControlModel {
        QWidget* widget = nullptr;
    };
    struct Window;
    // Turns a window's widget events into its messages.
    class Bridge : public WindowHost, public DialogHost {
    public:
        Bridge(QtUi& ui, WindowHandle handle) : ui_(ui), handle_(handle) {}
        void PaintClient(QPainter& painter, const QRegion& region) override;
        void CloseRequested() override;
        void StateChanged() override;
        void MenuBarLeft() override;
        void ControlClicked(int index) override;
        void ListSelectionChanged(int index, bool byKeyboard) override;
        void ListDoubleClicked(int index) override;
        void EditChanged(int index) override;
        void OwnerDraw(int index, unsigned action, unsigned state) override;
        void AccessKey(int index) override;
        bool DialogKey(QWidget* focus, QKeyEvent* event) override;

    private:
        QtUi& ui_;
        WindowHandle handle_;
    };
    struct Window : WindowModel {
        std::unique_ptr<Bridge> bridge;
        QPointer<QWidget> widget;
        // A main window.
        MainWidget* main = nullptr;
        QRegion invalid;  // what the program asked to repaint and has not been painted
        // What UpdateWindow painted before the desktop exposed the window, shown by the
        // exposure in place of a second paint.
        QImage paintedAhead;
        QRegion noErase;  // of it, what is to be painted without erasing first
        // A dialog.
        DialogWidget* dialogWidget = nullptr;
        std::vector<Control> controls;
        QSize baseUnits;
        QEventLoop* loop = nullptr;
        int focusWhileDisabled = -1;  // the control that had the focus when it was disabled
        int screenshots = 0;
    };
    // A message box on the screen.
    struct Box : script::WaitingBox {
        QMessageBox* widget = nullptr;
        std::vector<std::pair<QAbstractButton*, int>> answers;
        QAbstractButton* escape = nullptr;  // the button Escape presses, if any
    };
    using Target = script::StepTarget;

    // Windows, messages and loops (qt_ui.cpp).
    Window* Find(WindowHandle window) { return static_cast<Window*>(FindModel(window)); }
    Window& At(WindowHandle window) { return static_cast<Window&>(Windows().At(window)); }
    std::unique_ptr<WindowModel> NewWindow() override { return std::make_unique<Window>(); }
    Rect ClientOf(const WindowModel& window) const override;
    void MainWindowMade(WindowModel& window) override;
    void WindowHiding(WindowModel& window) override;
    void WindowGone(WindowModel& window) override;
    void TimerStarted(TimerModel& timer) override;
    void ShowStateChanged(WindowModel& window, ShowCommand command) override;
    void BringToFront(WindowModel& window) override;
    void WindowShown(WindowModel& window) override;
    void InvalidateClient(WindowModel& window) override;
    void WindowResized(WindowModel& window) override;
    void TitleChanged(WindowModel& window) override;
    void AreaNamed(WindowModel& window, const Rect& area, const std::string& words) override;
    void EnabledChanged(WindowModel& window, bool wasEnabled) override;
    Rect WindowPlace(const WindowModel& window) override;
    int SystemMetricOf(SystemMetric metric) override;
    void MessagesWaiting() override { SchedulePump(); }
    void DialogEnded(WindowModel& dialog) override;
    void MenuAttached(WindowModel& window, MenuHandle before) override;
    void MenuBarChanged(WindowModel& window) override;
    void MenuItemChanged(const MenuItemModel& item) override { ApplyItem(item); }
    void SystemMenuChanged(WindowModel& window) override { ApplyWindowFlags(static_cast<Window&>(window)); }
    void SchedulePump();
    void Pump();
    // Lets Qt handle what is waiting (input, paints), without blocking.
    void ProcessQtEvents();
    void RunNestedLoop(Window& dialog);
    bool Scripted() const { return driver_ != nullptr; }
    void PaintWindow(Window& window, QPainter& painter, const QRegion& region);
    void WindowStateChanged(Window& window);
    void PaintAhead(Window& window);
    void PaintClient(Window& window, QPainter& painter, const QRegion& region);
    void CloseRequested(Window& window);
    void ApplyWindowFlags(Window& window);
    QWidget* OwnerWidget(WindowHandle owner);
    void ActivateOwner(WindowHandle owner);
    void FireTimer(WindowHandle window, unsigned id);
    void FireTimersUntil(long long until);
    void Screenshot(Window& window);
    void ScreenshotWidget(QWidget* widget, const std::string& name, int& counter);

    // Dialogs and controls (qt_dialogs.cpp).
    const DialogTemplate* FindTemplate(std::string_view name) const;
    void DialogMade(WindowModel& dialog) override;
    QFont DialogFont(const DialogTemplate& tmpl, const QWidget& dialog) const;
    void PlaceDialog(Window& dialog);
    void FitCaption(Window& dialog);
    void NameInputControls(Window& dialog);
    void SetBuddies(Window& dialog);
    void MakeControl(Window& dialog, const ControlTemplate& ct, int index);
    void ShowDialog(WindowModel& dialog) override;
    void RunModalLoop(WindowModel& dialog) override { RunNestedLoop(static_cast<Window&>(dialog)); }
    void DialogDismissed(WindowModel& dialog) override;
    void OwnerRegainsFocus(WindowHandle owner, bool) override {
        ActivateOwner(owner);
        SchedulePump();
    }
    int AskUser(const BoxRequest& request) override;
    int FocusIndexIn(WindowHandle dialog) override { return FocusIndex(*Find(dialog)); }
    bool SessionOver() const override { return sessionEnded_; }
    Control* Resolve(WindowHandle dialog, ControlRef control);
    ControlModel* ControlOf(WindowHandle dialog, ControlRef control) override { return Resolve(dialog, control); }
    void ShowControlChange(WindowHandle dialog, ControlModel& control, ControlChange change, int line) override;
    void FocusControlIn(WindowHandle dialog, int index) override;
    void SetControlFont(WindowHandle dialog, ControlModel& control, FontHandle font) override;
    void FollowUserChanges(WindowHandle dialog, int index);
    int FocusIndex(const Window& dialog) const;
    void FocusControl(Window& dialog, int index, Qt::FocusReason reason = Qt::OtherFocusReason);
    void SendCommand(WindowHandle dialog, int index, std::uint16_t code, bool byKeyboard = false);
    void SendDrawItem(WindowHandle dialog, int index, unsigned action, unsigned state);
    struct KeyView;
    bool DialogKey(WindowHandle dialog, QWidget* focus, QKeyEvent* event);
    void PressAccessKey(WindowHandle dialog, int index);
    void DialogCloseRequested(Window& dialog);
    void ApplyControlText(Control& control);

    // Menus (qt_menus.cpp).
    QMenuBar* BuildMenuBar(WindowHandle window, MenuModel& menu);
    void FillMenu(WindowHandle window, QMenu* menu, std::vector<MenuItemModel>& items);
    void ApplyItem(const MenuItemModel& item);
    QAction* ActionOf(const MenuItemModel& item) const;
    void MenuSelect(WindowHandle window, int id, std::uint32_t flags);
    void MenuClosed(WindowHandle window);

    // Message boxes, help, session (qt_desktop.cpp).
    void MakeBox(Box& box, WindowHandle owner, int defaultButton, bool systemModal);
    void WaitForAnswer(Box& box);
    QImage* Icon(std::string_view name);

    // What the steps of a script do here (qt_script.cpp).
    std::optional<script::WindowView> ViewOf(WindowHandle window) override;
    WindowHandle MainWindowHandle() override { return TheMainWindow(); }
    WindowHandle FindModelessDialogNamed(std::string_view name) override;
    script::ControlState ReadControl(WindowHandle dialog, int index) override;
    void WriteMenuOf(WindowHandle window, const script::LineSink& line) override;
    script::CommandView FindCommand(WindowHandle main, int id) override;
    std::vector<std::string> ScreenLines(WindowHandle window) override;
    void AnswerBox(script::WaitingBox& box, int answer) override;
    void TypeInto(WindowHandle dialog, int index, const std::string& utf8) override;
    void ClickControl(WindowHandle dialog, int index) override;
    void PressControl(WindowHandle dialog, int index) override { ClickControl(dialog, index); }
    void SelectLine(WindowHandle dialog, int index, int line) override;
    void ClickLineAgain(WindowHandle dialog, int index, int line) override;
    void KeyIn(WindowHandle dialog, const std::string& word) override;
    void HighlightCommand(int id) override;
    void InvokeCommand(int id) override;
    void CloseMainWindow() override;
    void WaitFor(long long ms) override { FireTimersUntil(clock_.elapsedMs + ms); }
    void EndTheSession() override { EndSession(); }
    void AfterStep(const Target& target) override;
    // The time is the desktop's own.
    bool TakesTimeChanges() const override { return false; }
    script::ControlState StateOf(Window& dialog, const Control& control);
    void LogLine(const std::string& line);
    int ListCapacity() const { return driver_ ? driver_->ListCapacity() : 32767; }
    void LogShownTexts(WindowHandle handle, std::vector<std::string> texts);

    QtUiOptions options_;
    DesktopFonts fonts_;
    GdiTable gdi_;
    bool pumpScheduled_ = false;
    std::unique_ptr<QObject> context_;  // owns the timers and the pump's connections
    QEventLoop* mainLoop_ = nullptr;
    int nestedLoops_ = 0;  // modal dialogs and message boxes running now
    bool sessionEnded_ = false;
    // The menus' items and bars while a window has them.
    std::map<const MenuItemModel*, QPointer<QAction>> actions_;
    std::map<MenuHandle, QPointer<QMenuBar>> bars_;
    std::map<std::string, QImage> icons_;
    bool hourglass_ = false;
    std::vector<std::string> lpOptions_;
    QPointer<QTextBrowser> help_;
    std::unique_ptr<SessionWatch> session_;
    // The paint under way: its window and painter.
    WindowHandle painting_ = kNoWindow;
    QPainter* paintPainter_ = nullptr;
    QRegion paintRegion_;
    // The texts the paint going on has drawn, for the transcript; nullptr outside a paint.
    std::vector<PaintedText>* paintPlaced_ = nullptr;
    std::vector<std::string>* paintTexts_ = nullptr;
    int screenshotCounter_ = 0;

    // A scripted run: its steps, and the drawing objects of its capture printer.
    std::unique_ptr<script::ScriptDriver> driver_;
    std::unique_ptr<Tray> desktopTray_;
    std::unique_ptr<Tray> scriptedTray_;
    StepClock clock_;
    std::unique_ptr<script::GdiObjects> captureObjects_;
    bool ended_ = false;
    Box* currentBox_ = nullptr;
    int editChanges_ = 0;
    bool showingChange_ = false;  // a model's change is being shown: the widget's signals are not the user's  //
                                  // EN_CHANGE sent so far (a typed step sends at least one)
};

}  // namespace kiv::qt
