// The desktop backend's message boxes, beep and cursor, icons, help window, desktop
// profile, printers, and the end of the program and of the session.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <cstdlib>

#include "platform/profile.h"
#include "platform/automation/scripted_tray.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_tray.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/help_page.h"
#include "platform/ui/window_table.h"

namespace kiv::qt {
namespace {

QMessageBox::Icon ToQtIcon(MbIcon icon) {
    switch (icon) {
    case MbIcon::None: return QMessageBox::NoIcon;
    case MbIcon::Information: return QMessageBox::Information;
    case MbIcon::Exclamation: return QMessageBox::Warning;
    case MbIcon::Question: return QMessageBox::Question;
    case MbIcon::Stop: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

struct BoxButton {
    const char* text;
    QMessageBox::ButtonRole role;
    int answer;
};

// The order counts: MakeBox adds the buttons in this order and matches a box's default button
// against their places, counted from 1. A value that is no known set gives an empty list.
std::vector<BoxButton> ButtonsOf(MbButtons buttons) {
    switch (buttons) {
    case MbButtons::Ok: return {{"OK", QMessageBox::AcceptRole, IDOK}};
    case MbButtons::OkCancel:
        return {{"OK", QMessageBox::AcceptRole, IDOK}, {"Cancel", QMessageBox::RejectRole, IDCANCEL}};
    case MbButtons::YesNo: return {{"&Yes", QMessageBox::YesRole, IDYES}, {"&No", QMessageBox::NoRole, IDNO}};
    case MbButtons::RetryCancel:
        return {{"&Retry", QMessageBox::AcceptRole, IDRETRY}, {"Cancel", QMessageBox::RejectRole, IDCANCEL}};
    }
    return {};
}

// A box without a Cancel button ignores Escape (except one with OK alone, where Escape is
// OK), as the old desktop's did; Qt would otherwise take the No button for it.
class EscapeGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }
};

// The desktop's profile with the default print queue as its [windows] device when the
// profile names none: "QUEUE,cups,QUEUE".
class QueueDesktopProfile : public Profile {
public:
    explicit QueueDesktopProfile(std::unique_ptr<Profile> inner) : inner_(std::move(inner)) {}
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t bufferSize) override {
        if (!ResourceNameEquals(section, "windows") || !ResourceNameEquals(key, "device"))
            return inner_->GetString(section, key, defaultValue, bufferSize);
        // Asked with an empty default, so that an entry the profile lacks shows as empty and the
        // queue can step in; an entry that is there but empty counts as lacking too. The caller's
        // default is left for a desktop with no default queue.
        std::string value = inner_->GetString(section, key, "", bufferSize);
        if (value.empty()) {
            std::string queue = QPrinterInfo::defaultPrinterName().toStdString();
            value = queue.empty() ? defaultValue : queue + ",cups," + queue;
        }
        // bufferSize counts the closing zero, so one character fewer fits: "LASER,cups,LASER" read
        // with 10 gives "LASER,cup". A size of 0 is answered first, or the subtraction would wrap
        // round and let the whole value through.
        return bufferSize == 0 ? "" : value.substr(0, bufferSize - 1);
    }
    int GetInt(const std::string& section, const std::string& key, int defaultValue) override {
        return inner_->GetInt(section, key, defaultValue);
    }
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        return inner_->WriteString(section, key, value);
    }

private:
    std::unique_ptr<Profile> inner_;
};

// Escape closes the help window, as it closes a dialog.
class HelpWindow : public QTextBrowser {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The close also deletes the window, through the WA_DeleteOnClose that ShowHelp sets.
        // Escape with Shift or another modifier goes to the browser like any other key.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) close();
        else QTextBrowser::keyPressEvent(event);
    }
};

// The help file's text: UTF-8 when it is, else Windows-1252.
QString HelpText(const QByteArray& bytes) {
    // Bytes that are not UTF-8 come out as replacement characters. An accented letter in
    // Windows-1252 is a single byte such as 0xE9, which cannot stand alone in UTF-8, so such a
    // file is read again by ToQt. A UTF-8 file that itself holds a replacement character takes
    // that way too.
    QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
    return ToQt(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

// ---- Message boxes, beep, cursor ---------------------------------------------------------

int QtUi::AskUser(const BoxRequest& request) {
    // The answer starts at 0, which keeps the loop in WaitForAnswer going. The box lives on this
    // stack frame, and the click handler MakeBox connects refers to it, so the frame must not be
    // left while the box can still be clicked.
    Box box{{request.caption, request.text, request.icon, request.buttons, 0}, nullptr, {}, nullptr};
    MakeBox(box, request.owner, request.defaultButton, request.systemModal);
    box.widget->show();
    RaiseWindow(box.widget);
    box.widget->activateWindow();
    QApplication::setActiveWindow(box.widget);
    ScreenshotWidget(box.widget, "message", screenshotCounter_);
    ++nestedLoops_;
    // A message handled while this box waits can open another box. The outer one is put back
    // afterwards, so that currentBox_ names the innermost open box, the one EndSession hides.
    Box* outerBox = std::exchange(currentBox_, &box);
    WaitForAnswer(box);
    currentBox_ = outerBox;
    --nestedLoops_;
    box.widget->hide();
    box.widget->deleteLater();
    return box.answer;
}

// The box's widget: its icon, text and buttons, the default and the Escape button.
void QtUi::MakeBox(Box& box, WindowHandle owner, int defaultButton, bool systemModal) {
    auto* widget = new QMessageBox(OwnerWidget(owner));
    box.widget = widget;
    widget->setWindowTitle(ToQt(box.caption));
    // QMessageBox guesses the format by default, and a text with tags in it would then be shown as
    // rich text.
    widget->setTextFormat(Qt::PlainText);
    widget->setText(ToQt(box.text));
    widget->setIcon(ToQtIcon(box.icon));
    if (systemModal) widget->setWindowFlags(widget->windowFlags() | Qt::WindowStaysOnTopHint);
    // Over a system-modal dialog a box is modal the same way, or it could not be answered.
    widget->setWindowModality(systemModal || QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
    std::vector<BoxButton> offered = ButtonsOf(box.buttons);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        QPushButton* button = widget->addButton(QString::fromLatin1(offered[i].text), offered[i].role);
        box.answers.emplace_back(button, offered[i].answer);
        // Default buttons count from 1. The first one takes the part unless 2 is asked for: Yes
        // and No with 2 give No, and with 0, 1 or 3 they give Yes.
        if (static_cast<int>(i) + 1 == defaultButton || (i == 0 && defaultButton != 2))
            widget->setDefaultButton(button);
        // Cancel, or the OK of a box with nothing else, answers Escape and a close by the desktop.
        // Yes and No leave box.escape null.
        if (offered[i].answer == IDCANCEL || box.buttons == MbButtons::Ok) box.escape = button;
    }
    if (box.escape) widget->setEscapeButton(box.escape);
    else widget->installEventFilter(new EscapeGuard(widget));
    QObject::connect(widget, &QMessageBox::buttonClicked, widget, [&box](QAbstractButton* clicked) {
        for (const auto& [button, answer] : box.answers)
            if (button == clicked) box.answer = answer;
    });
}

// The box's own loop: the script's steps where it waits, else the user's answer.
void QtUi::WaitForAnswer(Box& box) {
    if (Scripted()) {
        while (box.answer == 0) {
            // Queued messages go first, then Qt's own events, and the script moves on only when
            // these have left neither an answer nor a new message. A script step thus meets the
            // program at rest.
            if (DispatchQueued()) continue;
            ProcessQtEvents();
            if (box.answer != 0) break;
            if (!Messages().empty()) continue;
            driver_->TakeSteps({Target::Kind::Box, kNoWindow, &box});
        }
        return;
    }
    QEventLoop loop;
    QObject::connect(box.widget, &QMessageBox::buttonClicked, &loop, [&loop] { loop.exit(); });
    QObject::connect(box.widget, &QDialog::finished, &loop, [&loop] { loop.exit(); });
    SchedulePump();
    // An exit of the loop is no answer by itself. While the box is still visible and unanswered,
    // the loop is entered again.
    while (box.answer == 0 && !sessionEnded_) {
        loop.exec();
        if (box.answer != 0 || sessionEnded_ || box.widget->isVisible()) continue;
        // Closed by the desktop: the box's Escape answer, when it has one.
        for (const auto& [button, answer] : box.answers)
            if (button == box.escape) box.answer = answer;
        if (box.answer == 0) box.widget->show();
    }
    // Only the end of the session leads here without an answer; the box then counts as refused.
    if (box.answer == 0) box.answer = RefusingAnswer(box.buttons);
}

void QtUi::SoundBeep() { QApplication::beep(); }

void QtUi::ShowCursorKind(CursorKind cursor) {
    bool hourglass = cursor == CursorKind::Hourglass;
    // Qt stacks override cursors, each needing its own restore. Acting on changes alone keeps at
    // most one from here on the stack, however often the hourglass is asked for.
    if (hourglass == hourglass_) return;
    hourglass_ = hourglass;
    if (hourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

QImage* QtUi::Icon(std::string_view name) {
    if (name.empty()) return nullptr;
    // Names that differ only in case share one picture. It stays owned by icons_, and callers get
    // a pointer into that.
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto cached = icons_.find(key);
    if (cached != icons_.end()) return &cached->second;
    const IconResource* resource = Resources().Icon(name);
    if (!resource || !resource->png) return nullptr;
    QImage image;
    if (!image.loadFromData(resource->png, static_cast<int>(resource->size), "PNG")) return nullptr;
    return &icons_.emplace(key, image.convertToFormat(QImage::Format_ARGB32_Premultiplied)).first->second;
}

// ---- Help --------------------------------------------------------------------------------

bool QtUi::ShowHelp(WindowHandle window, const std::string& helpFile, HelpCommand command) {
    LogLine(script::HelpLine(helpFile, command));
    if (command == HelpCommand::Quit) {
        // With WA_DeleteOnClose, close only schedules the deletion; the delete carries it out now.
        // With no help window open there is nothing to do, and the answer is still true.
        if (help_) help_->close();
        delete help_.data();
        return true;
    }
    QFile file(QString::fromStdString(AnsiToUtf8(helpFile)));
    if (!file.open(QIODevice::ReadOnly)) {
        // A scripted user would have to answer a box the script does not know of.
        if (Scripted()) return true;
        QMessageBox::warning(OwnerWidget(window), QStringLiteral("Kiv Help"),
                             QStringLiteral("Cannot open the help file %1.").arg(ToQt(helpFile)));
        return false;
    }
    QByteArray bytes = file.readAll();
    // One window serves every request until it is closed. The text is read and set afresh each
    // time, and every command but Quit opens it at the top.
    if (!help_) {
        help_ = new HelpWindow;
        help_->setAttribute(Qt::WA_DeleteOnClose);
        help_->setWindowTitle(QStringLiteral("Kiv Help"));
        help_->setOpenExternalLinks(false);
        help_->resize(560, 460);
        if (QImage* icon = Icon("PROG_ICON")) help_->setWindowIcon(QIcon(QPixmap::fromImage(*icon)));
    }
    QString text = HelpText(bytes);
    if (text.contains(QStringLiteral("<html"), Qt::CaseInsensitive) ||
        text.contains(QStringLiteral("<h1"), Qt::CaseInsensitive))
        help_->setHtml(text);
    else help_->setHtml(QString::fromStdString(HelpTextToHtml(text.toStdString())));
    help_->moveCursor(QTextCursor::Start);
    help_->show();
    RaiseWindow(help_);
    help_->activateWindow();
    ScreenshotWidget(help_, "help", screenshotCounter_);
    return true;
}

// ---- The desktop and the end of the program --------------------------------------------

Tray* QtUi::GetTray() {
    // Made on the first request, in a scripted run too, where the scripted tray is given it as a
    // plain pointer while QtUi keeps owning it.
    if (!desktopTray_)
        desktopTray_ = std::make_unique<QtTray>(
            [this](WindowHandle window, int command) {
                PostMessage(window, WM_COMMAND, static_cast<WParam>(command), 0);
            },
            [this](std::string_view name) { return Icon(name); });
    if (!Scripted()) return desktopTray_.get();
    if (!scriptedTray_) scriptedTray_ = std::make_unique<script::ScriptedTray>(*driver_, desktopTray_.get());
    return scriptedTray_.get();
}

std::unique_ptr<Profile> QtUi::DesktopProfile() {
    // Only whether the variable holds something counts here, and only in a scripted run: without
    // it the run gets the fixed profile, with it the profile of this desktop, print queue
    // included.
    const char* named = std::getenv("KIV_DESKTOP");
    bool hasNamed = named && *named;
    // A scripted run stands on the script backend's desktop, so that both backends follow a
    // script alike.
    if (!Scripted()) return std::make_unique<QueueDesktopProfile>(MakeDesktopProfile());
    if (!hasNamed) return driver_->OverlayDesktop(script::MakeFixedDesktopProfile());
    return driver_->OverlayDesktop(std::make_unique<QueueDesktopProfile>(MakeDesktopProfile()));
}

std::unique_ptr<PrinterContext> QtUi::OpenPrinter(const std::string& driver, const std::string& device,
                                                  const std::string& port) {
    if (ResourceNameEquals(driver, "capture")) {
        if (!Scripted()) return nullptr;
        return std::make_unique<script::CapturePrinter>(*captureObjects_, driver_->printer());
    }
    PrintTarget target;
    if (ResourceNameEquals(driver, "pdf")) {
        target.kind = PrintTarget::Kind::PdfFile;
        target.pdfPath = port;
    } else {
        // Any other driver name means a print queue, named by the device. The entry
        // "LASER,cups,LASER" from QueueDesktopProfile comes here with device LASER.
        target.kind = PrintTarget::Kind::Queue;
        target.queue = AnsiToUtf8(device);
        target.lpOptions = lpOptions_;
    }
    return MakePrinterContext(gdi_, target);
}

int QtUi::ProgramEnds(int exitCode) {
    if (ended_) return exitCode;
    ended_ = true;
    if (help_) help_->close();
    if (!Scripted()) return exitCode;
    return driver_->EndProgram(exitCode);
}

bool QtUi::EndSession() {
    if (sessionEnded_) return true;
    bool agreed = AskEndSession(*this, SessionWindows(Windows()),
                                [this](bool agreed) { LogLine(script::EndSessionLine(agreed)); });
    if (!agreed) return false;
    // The desktop ends a program that agreed to the end of the session.
    if (Scripted()) driver_->EndRun(EndProgram(0));
    // Set before any loop is told to exit: WaitForAnswer tests it and would otherwise run its box
    // again.
    sessionEnded_ = true;
    for (auto& [handle, window] : Windows())
        if (QEventLoop* loop = static_cast<Window&>(*window).loop) loop->exit();
    for (auto& [handle, window] : Windows())
        if (QWidget* widget = static_cast<Window&>(*window).widget) widget->hide();
    if (currentBox_ && currentBox_->widget) currentBox_->widget->hide();
    if (mainLoop_) mainLoop_->exit(0);
    // Reaches all event loops of the main thread, among them the one in WaitForAnswer, which
    // nothing above can name.
    QCoreApplication::exit(0);
    return true;
}

void QtUi::ClockJumped() { SendMessage(kBroadcastWindow, WM_TIMECHANGE, 0, 0); }

}  // namespace kiv::qt
