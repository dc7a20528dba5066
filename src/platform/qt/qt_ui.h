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

    // ---- Ui ----
    int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                   MbButtons buttons, int defaultButton = 1, bool systemModal = false) override;
    void Beep() override;
    void SetCursor(CursorKind cursor) override;
    bool RegisterClass(const WindowClass& windowClass) override;
    WindowHandle CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x, int y,
                              int cx, int cy, WindowHandle owner = kNoWindow) override;
    bool DestroyWindow(WindowHandle window) override;
    bool IsWindow(WindowHandle window) override;
    bool ShowWindow(WindowHandle window, ShowCommand command) override;
    ShowState GetShowState(WindowHandle window) override;
    void UpdateWindow(WindowHandle window) override;
    void InvalidateRect(WindowHandle window, const Rect* rect, bool erase) override;
    bool SetWindowSize(WindowHandle window, int cx, int cy) override;
    Rect GetWindowRect(WindowHandle window) override;
    Rect GetClientRect(WindowHandle window) override;
    void SetWindowText(WindowHandle window, const std::string& text) override;
    std::string GetWindowText(WindowHandle window) override;
    bool EnableWindow(WindowHandle window, bool enable) override;
    bool IsWindowEnabled(WindowHandle window) override;
    int GetSystemMetrics(SystemMetric metric) override;
    Colour GetSysColor(SysColour colour) override;
    LResult DefWindowProc(WindowHandle window, Msg message, WParam wParam, LParam lParam) override;
    LResult SendMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) override;
    bool PostMessage(WindowHandle window, Msg message, WParam wParam, LParam lParam) override;
    void PostQuitMessage(int exitCode) override;
    int RunMessageLoop() override;
    bool PeekAndDispatchMessage() override;
    bool SetTimer(WindowHandle window, unsigned id, unsigned intervalMs) override;
    bool KillTimer(WindowHandle window, unsigned id) override;
    int DialogBox(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam = 0) override;
    WindowHandle CreateDialog(std::string_view templateName, WindowHandle owner, DialogProc proc,
                              LParam initParam = 0) override;
    bool EndDialog(WindowHandle dialog, int result) override;
    const ControlTemplate* GetControlTemplate(WindowHandle dialog, int controlIndex) override;
    MenuHandle LoadMenu(std::string_view name) override;
    bool SetMenu(WindowHandle window, MenuHandle menu) override;
    MenuHandle GetMenu(WindowHandle window) override;
    void DrawMenuBar(WindowHandle window) override;
    bool CheckMenuItem(MenuHandle menu, int id, bool checked) override;
    bool EnableMenuItem(MenuHandle menu, int id, bool enable) override;
    bool DeleteSystemMenuItem(WindowHandle window, SystemCommand command) override;
    bool EnableSystemMenuItem(WindowHandle window, SystemCommand command, bool enable) override;
    std::unique_ptr<DeviceContext> BeginPaint(WindowHandle window, Rect* invalid = nullptr) override;
    std::unique_ptr<DeviceContext> GetDC(WindowHandle window) override;
    PenHandle GetStockPen(StockPen pen) override;
    BrushHandle GetStockBrush(StockBrush brush) override;
    FontHandle GetStockFont(StockFont font) override;
    PenHandle CreatePen(PenStyle style, int width, Colour colour) override;
    BrushHandle CreateSolidBrush(Colour colour) override;
    FontHandle CreateFont(int height, int weight, const std::string& face) override;
    bool DeletePen(PenHandle pen) override;
    bool DeleteBrush(BrushHandle brush) override;
    bool DeleteFont(FontHandle font) override;
    std::unique_ptr<PrinterContext> CreatePrinterDC(const std::string& driver, const std::string& device,
                                                    const std::string& port) override;
    bool WinHelp(WindowHandle window, const std::string& helpFile, HelpCommand command) override;
    std::unique_ptr<Profile> OpenDesktopProfile() override;
    Tray* GetTray() override;
    int EndProgram(int exitCode) override;
    DateAnswer SetSystemDate(SystemDate& service, int year, int month, int day, const WhileWaiting& whileWaiting) override;

private:
    struct MenuItem {
        std::string text;  // Windows-1252 with its "&" marks
        int id = 0;
        std::uint32_t flags = MF_NONE;
        std::vector<MenuItem> items;
        QPointer<QAction> action;  // while the menu is attached
    };
    struct Menu {
        std::string name;
        std::vector<MenuItem> items;
        QPointer<QMenuBar> bar;  // while attached
    };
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
        void ListSelectionChanged(int index) override;
        void ListDoubleClicked(int index) override;
        void EditChanged(int index) override;
        void OwnerDraw(int index, unsigned action, unsigned state) override;
        void AccessKey(int index) override;
        bool DialogKey(QWidget* focus, QKeyEvent* event) override;

    private:
        QtUi& ui_;
        WindowHandle handle_;
    };
    struct Window {
        WindowHandle handle = kNoWindow;
        bool alive = true;
        bool dialog = false;
        std::shared_ptr<WindowProc> proc;
        std::shared_ptr<DialogProc> dialogProc;
        std::unique_ptr<Bridge> bridge;
        std::string title;
        std::string className;
        SysColour background = SysColour::Window;
        std::uint32_t style = 0;
        WindowHandle owner = kNoWindow;
        QPointer<QWidget> widget;
        ShowState show = ShowState::Hidden;
        bool enabled = true;
        // A main window.
        MainWidget* main = nullptr;
        MenuHandle menu = kNoMenu;
        Rect outer;
        QRegion invalid;  // what the program asked to repaint and has not been painted
        // What UpdateWindow painted before the desktop exposed the window, shown by the
        // exposure in place of a second paint.
        QImage paintedAhead;
        QRegion noErase;  // of it, what is to be painted without erasing first
        // A dialog.
        DialogWidget* dialogWidget = nullptr;
        const DialogTemplate* tmpl = nullptr;
        std::vector<Control> controls;
        QSize baseUnits;
        bool modal = false;
        bool ended = false;
        bool shown = false;
        int result = 0;
        QEventLoop* loop = nullptr;
        int focusWhileDisabled = -1;  // the control that had the focus when it was disabled
        SystemMenuState systemMenu;
        int screenshots = 0;
        std::vector<std::string> shownTexts;  // the texts the transcript last said it shows
    };
    struct Timer {
        WindowHandle window;
        unsigned id;
        long long interval;
        long long due;                  // on the script's clock
        std::unique_ptr<QTimer> timer;  // unless scripted
    };
    // A message box on the screen.
    struct Box : script::WaitingBox {
        QMessageBox* widget = nullptr;
        std::vector<std::pair<QAbstractButton*, int>> answers;
        QAbstractButton* escape = nullptr;  // the button Escape presses, if any
    };
    using Target = script::StepTarget;

    // Windows, messages and loops (qt_ui.cpp).
    Window* Find(WindowHandle window) { return windows_.Find(window); }
    Window& Make(bool dialog);
    LResult Deliver(Window& window, Msg message, WParam wParam, LParam lParam);
    void SchedulePump();
    void Pump();
    bool DispatchQueued() { return messages_.DispatchOne(*this); }
    // Lets Qt handle what is waiting (input, paints), without blocking.
    void ProcessQtEvents();
    void RunNestedLoop(Window& dialog);
    bool Scripted() const { return driver_ != nullptr; }
    void PaintWindow(Window& window, QPainter& painter, const QRegion& region);
    Rect ClientOf(const Window& window) const;
    void SendSize(Window& window);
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
    static QImage Framed(QWidget* widget);

    // Dialogs and controls (qt_dialogs.cpp).
    const DialogTemplate* FindTemplate(std::string_view name) const;
    Window* MakeDialog(const DialogTemplate& tmpl, WindowHandle owner, DialogProc proc, bool modal);
    QFont DialogFont(const DialogTemplate& tmpl, const QWidget& dialog) const;
    void PlaceDialog(Window& dialog);
    void SetBuddies(Window& dialog);
    void MakeControl(Window& dialog, const ControlTemplate& ct, int index);
    void RunInit(Window& dialog, LParam initParam);
    void ShowDialog(Window& dialog);
    void DestroyDialogWidget(Window& dialog);
    Control* Resolve(WindowHandle dialog, ControlRef control);
    ControlModel* ControlOf(WindowHandle dialog, ControlRef control) override { return Resolve(dialog, control); }
    void ShowControlChange(WindowHandle dialog, ControlModel& control, ControlChange change, int line) override;
    void FocusControlIn(WindowHandle dialog, int index) override;
    void SetControlFont(WindowHandle dialog, ControlModel& control, FontHandle font) override;
    void FollowUserChanges(WindowHandle dialog, int index);
    int FirstFocusable(const Window& dialog) const;
    int FocusIndex(const Window& dialog) const;
    void FocusControl(Window& dialog, int index, Qt::FocusReason reason = Qt::OtherFocusReason);
    void SendCommand(WindowHandle dialog, int index, std::uint16_t code);
    void SendDrawItem(WindowHandle dialog, int index, unsigned action, unsigned state);
    struct KeyView;
    bool DialogKey(WindowHandle dialog, QWidget* focus, QKeyEvent* event);
    void PressAccessKey(WindowHandle dialog, int index);
    void DialogCloseRequested(Window& dialog);
    void ApplyControlText(Control& control);

    // Menus (qt_menus.cpp).
    QMenuBar* BuildMenuBar(WindowHandle window, Menu& menu);
    void FillMenu(WindowHandle window, QMenu* menu, std::vector<MenuItem>& items);
    void ApplyItem(const MenuItem& item);
    void MenuSelect(WindowHandle window, int id, std::uint32_t flags);
    void MenuClosed(WindowHandle window);

    // Message boxes, help, session (qt_desktop.cpp).
    void MakeBox(Box& box, WindowHandle owner, int defaultButton, bool systemModal);
    void WaitForAnswer(Box& box);
    QImage* Icon(std::string_view name);

    // What the steps of a script do here (qt_script.cpp).
    std::optional<script::WindowView> ViewOf(WindowHandle window) override;
    WindowHandle MainWindowHandle() override { return main_; }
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
    void LogDialogOpen(Window& dialog);
    void LogShow(const Window& window);
    int ListCapacity() const { return driver_ ? driver_->ListCapacity() : 32767; }
    void LogShownTexts(WindowHandle handle, std::vector<std::string> texts);

    QtUiOptions options_;
    DesktopFonts fonts_;
    GdiTable gdi_;
    WindowTable<Window> windows_;
    WindowHandle main_ = kNoWindow;
    WindowClasses classes_;
    MessageQueue messages_;
    bool pumpScheduled_ = false;
    std::unique_ptr<QObject> context_;  // owns the timers and the pump's connections
    QEventLoop* mainLoop_ = nullptr;
    int nestedLoops_ = 0;  // modal dialogs and message boxes running now
    bool sessionEnded_ = false;
    TimerTable<Timer> timers_;
    MenuTable<Menu> menus_;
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
    std::vector<std::string>* paintTexts_ = nullptr;
    int screenshotCounter_ = 0;

    // A scripted run: its steps, and the drawing objects of its capture printer.
    std::unique_ptr<script::ScriptDriver> driver_;
    // The desktop's tray, and in a scripted run the script's in front of it (qt_desktop.cpp).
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
