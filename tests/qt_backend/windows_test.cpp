// The main window, its menus, messages and loops, message boxes, help and the end of the
// session on the desktop backend.
#include <gmock/gmock.h>

#include <signal.h>

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QApplication>
#include <QTextBrowser>

#include "../support/temp_dir.h"
#include "qt_fixture.h"

namespace kiv::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Calls the desktop backend the way a program does, through windows, menus, posted messages and
// dialogs, and checks what appears on the Qt widgets behind them. The fixture's window procedure
// logs a chosen set of messages as text, offers each message to handler_, and passes what is left
// unanswered to DefWindowProc. Tests install handler_ to answer messages themselves and compare
// the logged strings, clearing the log first where earlier steps may have filled it. Calls that
// block, such as message boxes, dialogs and the message loop, need the input that ends them queued
// beforehand.
class QtWindow : public QtBackend {
protected:
    void SetUp() override {
        QtBackend::SetUp();
        WindowClass windowClass;
        windowClass.name = "kiv";
        windowClass.iconName = "PROG_ICON";
        windowClass.proc = [this](WindowHandle w, Msg message, WParam wParam, LParam lParam) -> LResult {
            // Only these six are logged, so the exact lists in the tests are not upset by other
            // traffic. Logging comes before handler_, so a message that the handler answers still
            // appears.
            if (message == WM_SIZE || message == WM_COMMAND || message == WM_MENUSELECT ||
                message == WM_QUERYENDSESSION || message == WM_ENDSESSION || message == WM_USER)
                messages_.push_back(Name(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
            if (handler_) {
                // An empty optional means "not handled" and leads to the default procedure; a
                // returned 0 is a real answer and stops here.
                std::optional<LResult> handled = handler_(w, message, wParam, lParam);
                if (handled) return *handled;
            }
            return ui().DefWindowProc(w, message, wParam, lParam);
        };
        ui().RegisterClass(windowClass);
        window_ = ui().CreateWindow("kiv", "Date Kiv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50, 350, 220);
        ASSERT_NE(window_, kNoWindow);
    }

    // The default case stands for WM_USER, the one logged message without a case of its own. A
    // message added to the procedure's filter needs a case here, or it is logged as "user".
    static std::string Name(Msg message) {
        switch (message) {
        case WM_SIZE: return "size";
        case WM_COMMAND: return "command";
        case WM_MENUSELECT: return "menuselect";
        case WM_QUERYENDSESSION: return "queryendsession";
        case WM_ENDSESSION: return "endsession";
        default: return "user";
        }
    }

    QWidget* Main() { return qt_->WidgetOf(window_); }

    WindowHandle window_ = kNoWindow;
    // Each entry is the name, wParam and lParam, as in "size 1 0" for a minimized window.
    std::vector<std::string> messages_;
    std::function<std::optional<LResult>(WindowHandle, Msg, WParam, LParam)> handler_;
};

TEST_F(QtWindow, TheWindowKeepsTheSizeTheProgramGivesItAndStartsMinimizedWithoutActivation) {
    int caption = ui().GetSystemMetrics(SystemMetric::CyCaption);
    int menu = ui().GetSystemMetrics(SystemMetric::CyMenu);
    ui().SetMenu(window_, ui().LoadMenu("TESTMENU"));
    ui().SetWindowSize(window_, 354, 198);
    // The outer size includes the frame: 354 wide leaves 352 for the client, and the height loses
    // the same 2 pixels besides the caption and the menu bar.
    EXPECT_EQ(ui().GetClientRect(window_), (Rect{0, 0, 352, 198 - caption - menu - 2}));
    QWidget* main = Main();
    EXPECT_EQ(main->minimumSize(), main->maximumSize()) << "the user cannot resize it";
    EXPECT_EQ(main->width(), 352);
    EXPECT_TRUE(main->windowFlags() & Qt::WindowMaximizeButtonHint);
    ui().DeleteSystemMenuItem(window_, SystemCommand::Maximize);
    EXPECT_FALSE(main->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(main->windowIcon().isNull());

    // Drops whatever creating and resizing the window logged, so that the exact match below sees
    // only the minimizing.
    messages_.clear();
    ui().ShowWindow(window_, ShowCommand::ShowMinNoActive);
    Settle();
    EXPECT_TRUE(main->isMinimized());
    // The offscreen desktop activates whatever is shown; a real one honours this.
    EXPECT_TRUE(main->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(ui().GetShowState(window_), ShowState::Minimized);
    EXPECT_THAT(messages_, ElementsAre("size 1 0"));
    ui().ShowWindow(window_, ShowCommand::Restore);
    EXPECT_EQ(ui().GetShowState(window_), ShowState::Normal);
    EXPECT_FALSE(main->isMinimized());
}

TEST_F(QtWindow, TheMenuBarHasItsMarksAndItsRightHandItemsAtTheRightEnd) {
    MenuHandle menu = ui().LoadMenu("TESTMENU");
    ui().CheckMenuItem(menu, 60, true);
    ui().CheckMenuItem(menu, 16, false);
    ui().SetMenu(window_, menu);
    ui().EnableMenuItem(menu, 1, false);
    ui().ShowWindow(window_, ShowCommand::Show);
    Settle();
    auto* bar = Main()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The right-hand items live in a second menu bar, set as the corner widget of the first, so
    // they are not among the first bar's own actions.
    auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->actions().size(), 2);
    EXPECT_EQ(right->actions()[0]->text(), "&Help!");
    EXPECT_EQ(right->actions()[1]->text(), "&Job!");
    EXPECT_GE(right->geometry().right(), bar->width() - 8) << "at the right end of the bar";
    // Both rectangles are in the main bar's coordinates, the second bar being its child; the items
    // must not run into each other.
    EXPECT_GT(right->geometry().left(), bar->actionGeometry(bar->actions().last()).right());

    QMenu* options = bar->actions()[1]->menu();
    QMenu* date = options->actions()[0]->menu();
    EXPECT_TRUE(date->actions()[1]->isChecked());
    EXPECT_FALSE(date->actions()[0]->isCheckable()) << "an unchecked item shows no mark";
    EXPECT_FALSE(options->actions()[1]->isEnabled());
    EXPECT_FALSE(bar->actions()[0]->menu()->actions()[0]->isEnabled());

    // The highlighted item is reported; the chosen one comes as a posted command.
    messages_.clear();
    date->actions()[1]->hover();
    date->actions()[1]->trigger();
    // The exact match also shows that the command has not arrived yet: the highlight is reported
    // during hover(), while the command waits until Settle() lets events run.
    EXPECT_THAT(messages_, ElementsAre("menuselect 60 1"));
    Settle();
    EXPECT_THAT(messages_, Contains("command 60 0"));
    // Qt flips a checkable action when it is triggered, so the mark is still there only if the
    // backend does not let that flip stand.
    EXPECT_TRUE(date->actions()[1]->isChecked()) << "choosing an item changes no mark";
}

TEST_F(QtWindow, APostedMessageComesAfterTheHandlerAndTheQuitAfterWhatWasPostedBefore) {
    std::vector<std::string> order;
    handler_ = [&](WindowHandle w, Msg message, WParam wParam, LParam) -> std::optional<LResult> {
        if (message != WM_USER) return std::nullopt;
        order.push_back("user " + std::to_string(wParam));
        // Message 1 queues 3, the quit and 4, then sends 2. The send runs this handler again
        // before message 1 returns, so 2 is recorded ahead of 3. Message 4 is still delivered
        // although it was posted after the quit, and only then does the loop return 5.
        if (wParam == 1) {
            ui().PostMessage(w, WM_USER, 3, 0);
            ui().PostQuitMessage(5);
            ui().PostMessage(w, WM_USER, 4, 0);
            ui().SendMessage(w, WM_USER, 2, 0);
        }
        return 0;
    };
    ui().PostMessage(window_, WM_USER, 1, 0);
    EXPECT_EQ(ui().RunMessageLoop(), 5);
    EXPECT_THAT(order, ElementsAre("user 1", "user 2", "user 3", "user 4"));
}

// The message box's buttons, its default and what Escape does.
TEST_F(QtWindow, MessageBoxesOfferTheirButtonsAndAnswerTheOldDesktopsWay) {
    // defaultButton counts from 1: with YesNo, 2 makes Return answer IDNO and 1 makes it answer
    // IDYES. Escape gives Cancel where there is one, and IDOK when OK is the only button.
    struct Case {
        MbButtons buttons;
        int defaultButton;
        int key;
        QStringList texts;
        int answer;
    };
    const Case cases[] = {
        {MbButtons::YesNo, 2, Qt::Key_Return, {"&Yes", "&No"}, IDNO},
        {MbButtons::YesNo, 1, Qt::Key_Return, {"&Yes", "&No"}, IDYES},
        {MbButtons::OkCancel, 1, Qt::Key_Escape, {"OK", "Cancel"}, IDCANCEL},
        {MbButtons::Ok, 1, Qt::Key_Escape, {"OK"}, IDOK},
        {MbButtons::RetryCancel, 1, Qt::Key_Return, {"&Retry", "Cancel"}, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(' ').toStdString());
        QStringList texts;
        QString shownText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Queued before the call because MessageBox does not return until the box is answered. The
        // texts and icon are read before the key is sent, since the key closes the box.
        Soon([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) texts << button->text();
            shownText = box->text();
            icon = box->icon();
            Key(box->focusWidget() ? box->focusWidget() : box, c.key);
        });
        int answer = ui().MessageBox(window_, "Print Events & Ticklers", "Date Kiv", MbIcon::Question, c.buttons,
                                     c.defaultButton);
        EXPECT_EQ(answer, c.answer);
        // Qt orders a message box's buttons by the platform's convention, so both lists are sorted
        // and only the set of texts counts.
        std::sort(texts.begin(), texts.end());
        QStringList expected = c.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected);
        // The ampersand in the message is plain text and must come through unchanged, unlike those
        // in the button texts, which mark access keys.
        EXPECT_EQ(shownText, "Print Events & Ticklers");
        EXPECT_EQ(icon, QMessageBox::Question);
    }
}

// Finds the help window by its type among the visible top-level widgets, since the backend hands
// out no handle for it; null when none is showing.
QTextBrowser* ShownHelpWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<QTextBrowser*>(top); browser && browser->isVisible()) return browser;
    return nullptr;
}

TEST_F(QtWindow, TheHelpWindowShowsTheFileAndTheQuitCallClosesIt) {
    TempDir folder;
    folder.WriteText("kiv.hlp", "Kiv Help\n\nIndex\n  Add Event\n");
    ASSERT_TRUE(ui().WinHelp(window_, folder.File("kiv.hlp"), HelpCommand::Index));
    Settle();
    QTextBrowser* help = ShownHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->toPlainText().contains("Add Event"));
    // The pointer clears itself if the widget is deleted, so the check below can accept either a
    // deleted or a merely hidden window without touching freed memory.
    QPointer<QTextBrowser> watched(help);
    EXPECT_TRUE(ui().WinHelp(window_, folder.File("kiv.hlp"), HelpCommand::Quit));
    Settle();
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
}

// The plain text shows as a page with headings and a contents list whose entries lead to
// their sections; Escape closes the window.
TEST_F(QtWindow, TheHelpWindowShowsHeadingsFollowsItsContentsAndClosesOnEscape) {
    TempDir folder;
    folder.WriteText("kiv.hlp",
                     "KIV HELP\n========\n\nContents\n--------\n  1.  First\n  2.  Second\n\n"
                     "1. FIRST\n========\n\nOne.\n\n2. SECOND\n=========\n\nTwo.\n");
    ASSERT_TRUE(ui().WinHelp(window_, folder.File("kiv.hlp"), HelpCommand::Index));
    Settle();
    QTextBrowser* help = ShownHelpWindow();
    ASSERT_NE(help, nullptr);
    // The rows of signs under the headings serve only to mark them in the text file and must not
    // reach the page.
    EXPECT_FALSE(help->toPlainText().contains("===="));
    // The contents entry "2.  Second" has to be matched to the heading "2. SECOND" despite the
    // difference in case, and linked to its anchor.
    EXPECT_TRUE(help->toHtml().contains("href=\"#section-2\""));
    help->setSource(QUrl(QStringLiteral("#section-2")));
    EXPECT_EQ(help->source().fragment(), QStringLiteral("section-2"));
    QPointer<QTextBrowser> watched(help);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(help, &escape);
    Settle();
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
}

// SIGTERM at logout reaches the program as the end of the session: asked, told, and the
// message loop ends; a program that refuses keeps running.
TEST_F(QtWindow, SigtermEndsTheSessionWhenTheProgramAgrees) {
    // The answer to WM_QUERYENDSESSION: 0 refuses, 1 agrees. The timer below changes it between
    // the two signals.
    LResult agree = 0;
    handler_ = [&](WindowHandle, Msg message, WParam, LParam) -> std::optional<LResult> {
        if (message == WM_QUERYENDSESSION) return agree;
        return std::nullopt;
    };
    // Raised from a queued call so that the signal arrives while the message loop is running.
    Soon([] { raise(SIGTERM); });
    QTimer::singleShot(200, [&] {
        // Refused: the program runs on, and the next SIGTERM finds it willing.
        agree = 1;
        raise(SIGTERM);
    });
    EXPECT_EQ(ui().RunMessageLoop(), 0);
    // The wParam of "endsession" repeats the answer: 0 after the refusal, 1 after the consent.
    // Only the second pair ends the loop.
    EXPECT_THAT(messages_, ElementsAre("queryendsession 0 0", "endsession 0 0", "queryendsession 0 0", "endsession 1 0"));
    // After the end of the session nothing more is shown.
    EXPECT_EQ(ui().DialogBox("DLG_TEST", window_, Recorder()), 0);
}

// A dialog opens centred on the main window when it is shown, on the screen when it is
// hidden.
TEST_F(QtWindow, ADialogOpensCentredOnTheMainWindowOrTheScreen) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "main window shown" : "main window hidden");
        ui().ShowWindow(window_, shown ? ShowCommand::Show : ShowCommand::Hide);
        Settle();
        QPoint over = shown ? Main()->frameGeometry().center()
                            : QApplication::primaryScreen()->availableGeometry().center();
        QPoint centre;
        ui().DialogBox("DLG_TEST", window_, [&](WindowHandle d, Msg m, WParam, LParam) {
            if (m == WM_INITDIALOG) {
                // Measured from a timer because the position is not final while WM_INITDIALOG is
                // being handled. The handle is captured by value, as the procedure has returned by
                // then; the other locals outlive the timer because DialogBox is still blocking.
                QTimer::singleShot(0, [&, d] {
                    QWidget* dialog = qt_->WidgetOf(d);
                    int caption = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);
                    // Adds the frame to the client size: 1 pixel at the left, right and bottom,
                    // and the caption plus 1 at the top. With a 20-pixel caption, a 200x100 dialog
                    // counts as 202x122.
                    centre = QRect(dialog->pos(), dialog->size().grownBy(QMargins(1, caption + 1, 1, 1))).center();
                    ui().EndDialog(d, 1);
                });
            }
            return m == WM_INITDIALOG;
        });
        // Two pixels of slack absorb the rounding of centres to whole pixels.
        EXPECT_LE((centre - over).manhattanLength(), 2) << centre.x() << "," << centre.y();
    }
}

TEST_F(QtWindow, AJumpOfTheClockIsATimeChangeForEveryTopLevelWindow) {
    int changes = 0;
    handler_ = [&](WindowHandle, Msg message, WParam, LParam) -> std::optional<LResult> {
        if (message == WM_TIMECHANGE) ++changes;
        return std::nullopt;
    };
    qt_->ClockJumped();
    // Checked without settling, so the message must be delivered within the call, and exactly once
    // for the one top-level window open here.
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace kiv::testing
