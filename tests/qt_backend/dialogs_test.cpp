// Dialogs on the desktop backend keep the old desktop's rules: buttons that never mark
// themselves, list boxes that report only the user's changes, the dialog manager's keys,
// edit fields that take only what a record holds, owner-drawn buttons drawn on request.
#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "qt_fixture.h"

namespace kiv::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests here work on modeless dialogs: CreateDialog returns at once, so a test can drive the
// widgets directly and read the log in between. Tests that need DialogBox's own loop queue their
// steps with Soon beforehand.
class QtDialog : public QtBackend {
protected:
    // The Recorder behind the dialog fills log_ and notes the handle in opened_. Settle then runs
    // the waiting show and paint events, so they are done before the test sends its first click.
    WindowHandle Open(std::string_view name) {
        WindowHandle dialog = ui().CreateDialog(name, kNoWindow, Recorder());
        EXPECT_NE(dialog, kNoWindow);
        Settle();
        return dialog;
    }
};

TEST_F(QtDialog, AClickOnARadioButtonOrCheckBoxChangesNoMark) {
    WindowHandle dialog = Open("DLG_TEST");
    // Control finds a widget by its place in the template, while the ui() calls here take the
    // control's id. A log entry joins both: "command 201@2 0" is id 201 at place 2 with notify
    // code 0.
    Click(Control(dialog, 2));
    Click(Control(dialog, 4));
    EXPECT_THAT(log_, ElementsAre("command 201@2 0", "command 203@4 0"));
    EXPECT_FALSE(ui().IsDlgButtonChecked(dialog, 201));
    EXPECT_FALSE(ui().IsDlgButtonChecked(dialog, 203));

    // Only the procedure sets marks, and a click leaves them as they are.
    ui().CheckDlgButton(dialog, 201, true);
    // Marking 201 and 202 together is a state Qt's own exclusive radio buttons would not allow.
    // The click on 202 at place 3 must leave both marks, so the widgets may neither toggle
    // themselves nor clear their neighbours.
    ui().CheckDlgButton(dialog, 202, true);
    Click(Control(dialog, 3));
    EXPECT_TRUE(ui().IsDlgButtonChecked(dialog, 201));
    EXPECT_TRUE(ui().IsDlgButtonChecked(dialog, 202));
}

TEST_F(QtDialog, AListBoxReportsOnlyTheUsersSelectionChangesEveryLinePassed) {
    WindowHandle dialog = Open("DLG_TEST");
    // Adding, selecting and deleting through ui() must leave the log empty. What remains is one,
    // two, three, with index 1 selected.
    for (const char* line : {"one", "two", "three", "four"}) ui().ListAddString(dialog, 302, line);
    ui().ListSetCurSel(dialog, 302, 1);
    ui().ListDeleteString(dialog, 302, 3);
    EXPECT_THAT(log_, IsEmpty());

    auto* list = static_cast<QListWidget*>(Control(dialog, 5));
    // Mouse events go to the viewport, because visualItemRect gives viewport coordinates; keys go
    // to the list itself. The first click moves the selection from index 1 to 0, and the second
    // hits the line already selected.
    ClickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
    ClickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Down);  // at the last line: nothing passed
    // The four entries come from the two clicks and the first two Down keys (0 to 1, 1 to 2). So a
    // click on the selected line is reported again, while a Down that cannot move is not.
    EXPECT_THAT(log_, ElementsAre("command 302@5 1", "command 302@5 1", "command 302@5 1", "command 302@5 1"));
    EXPECT_EQ(ui().ListGetCurSel(dialog, 302), 2);

    // Deleting the selected line leaves none selected, and tells nobody.
    log_.clear();
    // "four" went earlier, so the list holds three lines here and index 2 is the last; two lines
    // are left afterwards.
    EXPECT_EQ(ui().ListDeleteString(dialog, 302, 2), 2);
    EXPECT_EQ(ui().ListGetCurSel(dialog, 302), LB_ERR);
    EXPECT_THAT(log_, IsEmpty());
}

TEST_F(QtDialog, ListsKeepTheirBytesTheirNumbersAndSortWhenAsked) {
    WindowHandle dialog = Open("DLG_FIELDS");
    // The lines go in unsorted and must come out with "Apple" first and the one starting with byte
    // 0x80 last, so an index is valid only after all lines are added.
    for (const char* line : {"pear", "Apple", "fig", "\x80 euro"}) ui().ListAddString(dialog, 302, line);
    EXPECT_EQ(ui().ListGetText(dialog, 302, 0), "Apple");
    EXPECT_EQ(ui().ListGetText(dialog, 302, 3), "\x80 euro");
    // The program reads back the byte 0x80 it stored, but the widget must hold the Unicode euro
    // sign: text is converted on its way into Qt and back again.
    EXPECT_EQ(static_cast<QListWidget*>(Control(dialog, 3))->item(3)->text(), QString::fromUtf8("\u20ac euro"));
    EXPECT_EQ(ui().ListSetItemData(dialog, 302, 2, 4711), 0);
    EXPECT_EQ(ui().ListGetItemData(dialog, 302, 2), 4711);
    // The list has four lines, so index 9 is out of range and must give LB_ERR, where the valid
    // call above gave 0.
    EXPECT_EQ(ui().ListSetItemData(dialog, 302, 9, 1), LB_ERR);
}

TEST_F(QtDialog, EnterEscapeAndAccessKeysActAsTheDialogManagerDid) {
    // Each row sets the focus, sends one key and names the single command that must follow,
    // written as the Recorder logs it.
    struct Case {
        const char* what;
        int focus;  // the control with the focus, by its place in the template
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        const char* command;
    };
    const Case cases[] = {
        {"Enter in the edit field presses the default button", 1, Qt::Key_Return, "\r", Qt::NoModifier, "command 1@6 0"},
        {"Enter on a push button presses that button", 7, Qt::Key_Return, "\r", Qt::NoModifier, "command 2@7 0"},
        {"Escape comes from the Cancel button", 1, Qt::Key_Escape, "", Qt::NoModifier, "command 2@7 0"},
        {"Alt and a marked letter clicks the button", 1, Qt::Key_F, "f", Qt::AltModifier, "command 201@2 0"},
        {"a marked letter alone clicks it where nothing is typed", 6, Qt::Key_C, "c", Qt::NoModifier, "command 203@4 0"},
        {"the arrow keys click the next radio button of the group", 2, Qt::Key_Down, "", Qt::NoModifier,
         "command 202@3 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        // Each row gets a fresh dialog, destroyed at the end, so focus and marks from one row
        // cannot affect the next.
        WindowHandle dialog = Open("DLG_TEST");
        ui().SetDlgItemFocus(dialog, ControlRef::At(0, c.focus));
        Settle();
        QWidget* focus = qt_->WidgetOf(dialog)->focusWidget();
        ASSERT_NE(focus, nullptr);
        // A key event sent straight to a widget does not go through Qt's shortcut map, so the Alt
        // row sends the shortcut event itself. The target is fixed at place 2, the button marked
        // "&First"; an Alt row for another button needs another target here.
        if (c.modifiers & Qt::AltModifier) {
            // Qt's shortcut map delivers the access key to its button.
            QShortcutEvent event(QKeySequence(static_cast<int>(c.modifiers) | c.key), 0);
            QApplication::sendEvent(Control(dialog, 2), &event);
        } else {
            Key(focus, c.key, c.text, c.modifiers);
        }
        // ElementsAre wants exactly one entry, so moving the focus, by the test or by an arrow
        // key, may not log a command of its own.
        EXPECT_THAT(log_, ElementsAre(c.command));
        ui().DestroyWindow(dialog);
    }
}

TEST_F(QtDialog, EnterOnADisabledDefaultButtonOnlyBeeps) {
    WindowHandle dialog = Open("DLG_TEST");
    // Id 1 is the default button, the one Enter in the edit field pressed in the test above. Once
    // it is disabled, Enter may neither press it nor fall through to another button.
    ui().EnableDlgItem(dialog, 1, false);
    ui().SetDlgItemFocus(dialog, 101);
    Key(Control(dialog, 1), Qt::Key_Return, "\r");
    EXPECT_THAT(log_, IsEmpty());
}

TEST_F(QtDialog, TextsShowTheirAccessMarksAndBytesAsTheDesktopShowsThem) {
    WindowHandle dialog = Open("DLG_TEST");
    EXPECT_EQ(static_cast<QLabel*>(Control(dialog, 0))->text(), "Name & Co");
    // The button keeps its "&", since Qt reads it as the access key mark for F; in the label the
    // ampersand is plain text.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(Control(dialog, 2))->text(), "&First");
    ui().SetWindowText(dialog, "Caf\xe9 & Co");
    EXPECT_EQ(qt_->WidgetOf(dialog)->windowTitle(), QString::fromUtf8("Caf\u00e9 & Co"));
    EXPECT_EQ(ui().GetWindowText(dialog), "Caf\xe9 & Co");
}

// A screen reader sets a field's text as a whole (not typed key by key): the field keeps what
// typing would have kept of it, and the dialog hears of it as of typing.
TEST_F(QtDialog, TextAnAssistiveToolSetsIsTakenAsTypingIs) {
    WindowHandle dialog = Open("DLG_FIELDS");
    ui().LimitDlgItemText(dialog, 101, 4);
    // QLineEdit::setText emits textChanged but not textEdited, so code that listens for typing
    // alone would miss it. The character with no byte form must go before the limit of 4 is
    // applied: "Cafe" remains, whereas cutting first would leave "Caf".
    static_cast<QLineEdit*>(Control(dialog, 0))->setText(QString::fromUtf8("Caf\u4e2de au lait"));
    static_cast<QLineEdit*>(Control(dialog, 2))->setText("a1b2");
    Settle();
    EXPECT_EQ(ui().GetDlgItemText(dialog, 101, 30), "Cafe");
    EXPECT_EQ(ui().GetDlgItemText(dialog, 103, 30), "12");
    EXPECT_THAT(log_, ElementsAre("command 101@0 768", "command 103@2 768"));
}

TEST_F(QtDialog, EditFieldsTakeOnlyWhatARecordCanHoldAndTellOfTheUsersChanges) {
    WindowHandle dialog = Open("DLG_FIELDS");
    // Selecting everything first makes the new text replace the old. The whole string arrives in
    // one key event, so each call is expected to log one change, not one per character.
    auto type = [&](int index, const QString& text) {
        auto* edit = static_cast<QLineEdit*>(Control(dialog, index));
        edit->setFocus();
        edit->selectAll();
        Key(edit, Qt::Key_unknown, text);
    };
    ui().LimitDlgItemText(dialog, 101, 6);
    // The Chinese character has no byte form and is dropped. Of the rest, C, a, f, é, space and
    // the euro sign fill the limit of 6, and the digits no longer fit.
    type(0, QString::fromUtf8("Caf\u00e9 \u4e2d\u20ac12345"));
    EXPECT_EQ(ui().GetDlgItemText(dialog, 101, 30), "Caf\xe9 \x80");
    // The last argument caps the length of the result: 3 gives "Caf", and 30 is more than enough
    // for the whole text.
    EXPECT_EQ(ui().GetDlgItemText(dialog, 101, 3), "Caf");
    type(1, "abc1");
    EXPECT_EQ(ui().GetDlgItemText(dialog, 102, 30), "ABC1");
    type(2, "a1b2");
    EXPECT_EQ(ui().GetDlgItemText(dialog, 103, 30), "12");
    EXPECT_THAT(log_, ElementsAre("command 101@0 768", "command 102@1 768", "command 103@2 768"));

    // What the program sets is not cut and tells nobody; the user cannot make it longer.
    log_.clear();
    // The limit of 6 still holds, yet ten characters set through ui() stay. This path must be kept
    // apart from a setText on the widget itself, which is filtered and reported.
    ui().SetDlgItemText(dialog, 101, "0123456789");
    EXPECT_EQ(ui().GetDlgItemText(dialog, 101, 30), "0123456789");
    auto* edit = static_cast<QLineEdit*>(Control(dialog, 0));
    edit->setFocus();
    edit->setCursorPosition(10);
    // The field is already over its limit, so "x" is refused without a report. Backspace shortens
    // the text and is accepted, which accounts for the single entry below.
    Key(edit, Qt::Key_X, "x");
    EXPECT_EQ(ui().GetDlgItemText(dialog, 101, 30), "0123456789");
    Key(edit, Qt::Key_Backspace);
    EXPECT_EQ(ui().GetDlgItemText(dialog, 101, 30), "012345678");
    EXPECT_THAT(log_, ElementsAre("command 101@0 768"));
}

// The requests of the old desktop: every owner-drawn button drawn whole when the dialog
// appears; a press takes the focus, then shows the button pressed; the release raises it
// and clicks; a drag out of the button raises it without a click.
TEST_F(QtDialog, OwnerDrawnButtonsAreAskedToDrawOnShowFocusPressAndRelease) {
    std::vector<std::string> seen;
    // DialogBox does not return until EndDialog, so the steps are queued first and run inside its
    // loop, when WM_INITDIALOG has set opened_.
    Soon([&] {
        QWidget* cell1 = Control(opened_, 1);
        QWidget* cell2 = Control(opened_, 2);
        Click(cell1);
        Click(cell2);
        MouseAt(cell1, QEvent::MouseButtonPress, cell1->rect().center(), Qt::LeftButton);
        // The events are sent to cell1 although the point lies outside it, as a widget holding the
        // mouse would get them.
        MouseAt(cell1, QEvent::MouseMove, QPoint(-20, -20), Qt::LeftButton);
        MouseAt(cell1, QEvent::MouseButtonRelease, QPoint(-20, -20), Qt::NoButton);
        // The log is copied before Escape, so that whatever closing the dialog adds stays out of
        // the comparison.
        seen = log_;
        Key(qt_->WidgetOf(opened_)->focusWidget(), Qt::Key_Escape);
    });
    int result = ui().DialogBox("DLG_CELLS", kNoWindow,
                                Recorder([&](WindowHandle dialog, Msg message, WParam, LParam lParam) {
                                    // Escape arrives as a command from the control at place 3.
                                    // This is the only way out of the loop, and 7 shows that the
                                    // result passes through DialogBox.
                                    if (message == WM_COMMAND && CommandControlIndex(lParam) == 3)
                                        ui().EndDialog(dialog, 7);
                                    if (message == WM_DRAWITEM) {
                                        const DrawItem& item = DrawItemOf(lParam);
                                        item.dc->FillRect(item.rect, ui().GetStockBrush(StockBrush::Black));
                                    }
                                    return message == WM_INITDIALOG;
                                }));
    EXPECT_EQ(result, 7);
    // After the control's place comes the action, then the state. "draw 1 focus focus" is a focus
    // change with the focus now held; "draw 1 focus" is the same action with it lost. The last
    // press ends in "select focus" with no command, because the drag raised the button before the
    // release.
    EXPECT_THAT(seen, ElementsAre("draw 0 entire", "draw 1 entire", "draw 2 entire", "draw 1 focus focus",
                                  "draw 1 select selected focus", "draw 1 select focus", "command 1@1 0",
                                  "draw 1 focus", "draw 2 focus focus", "draw 2 select selected focus",
                                  "draw 2 select focus", "command 2@2 0", "draw 2 focus", "draw 1 focus focus",
                                  "draw 1 select selected focus", "draw 1 select focus"));
}

TEST_F(QtDialog, WhatTheProcedureDrawsIsWhatTheButtonShows) {
    WindowHandle dialog = ui().CreateDialog("DLG_CELLS", kNoWindow, [&](WindowHandle, Msg message, WParam, LParam lParam) {
        if (message != WM_DRAWITEM) return message == WM_INITDIALOG;
        const DrawItem& item = DrawItemOf(lParam);
        item.dc->FillRect(item.rect, ui().GetStockBrush(StockBrush::White));
        item.dc->SelectPen(ui().GetStockPen(StockPen::Black));
        item.dc->MoveTo(0, 0);
        item.dc->LineTo(item.rect.right, 0);
        return true;
    });
    Settle();
    // grab renders the button as it would appear, so the pixels checked include anything the
    // widget might paint over the procedure's drawing. The line must reach the last column, and
    // (3, 3) must show the fill.
    QImage shown = Control(dialog, 0)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::white));
}

// A modal dialog runs a loop of its own; the window that owns it is disabled meanwhile
// and still gets its timer and its paints.
TEST_F(QtBackend, AModalDialogLeavesTheMainWindowItsTimerAndPaints) {
    WindowClass windowClass;
    windowClass.name = "owner";
    int timers = 0, paints = 0;
    bool ownerEnabled = true;
    WindowHandle window = kNoWindow;
    windowClass.proc = [&](WindowHandle w, Msg message, WParam wParam, LParam lParam) -> LResult {
        // Each tick invalidates the window, so paints can follow only if the dialog's loop serves
        // both the owner's timer and its paint messages.
        if (message == WM_TIMER) {
            ++timers;
            ui().InvalidateRect(w, nullptr, false);
        }
        if (message == WM_PAINT) {
            ++paints;
            ui().BeginPaint(w);
        }
        return ui().DefWindowProc(w, message, wParam, lParam);
    };
    ui().RegisterClass(windowClass);
    window = ui().CreateWindow("owner", "Owner", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
    ui().ShowWindow(window, ShowCommand::Show);
    ui().SetTimer(window, 1, 5);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Once a poll finds the owner disabled, ownerEnabled stays false. The poll also ends the
        // dialog, but only after enough ticks and paints have come through.
        ownerEnabled = ownerEnabled && ui().IsWindowEnabled(window);
        if (timers >= 3 && paints >= 2 && opened_) ui().EndDialog(opened_, 1);
    });
    poll.start(10);
    EXPECT_EQ(ui().DialogBox("DLG_TEST", window, Recorder()), 1);
    EXPECT_GE(timers, 3);
    EXPECT_GE(paints, 2);
    EXPECT_FALSE(ownerEnabled);
    // DialogBox must enable the owner again before it returns.
    EXPECT_TRUE(ui().IsWindowEnabled(window));
}

TEST_F(QtBackend, ASystemModalDialogStaysAboveEveryWindowUntilAnswered) {
    Qt::WindowFlags flags;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::WindowModality boxModality = Qt::NonModal;
    Soon([&] {
        QWidget* dialog = qt_->WidgetOf(opened_);
        // The widget's properties are copied while the dialog is open, as the checks run only
        // after DialogBox has returned.
        flags = dialog->windowFlags();
        modality = dialog->windowModality();
        // A box over it, even one it does not own, can still be answered.
        Soon([&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            boxModality = box->windowModality();
            Key(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        // MessageBox blocks too, so the step that answers it is queued before the call and runs in
        // the box's loop. Only then does EndDialog let the outer dialog finish.
        ui().MessageBox(kNoWindow, "Saved", "Date Kiv", MbIcon::Information, MbButtons::Ok);
        ui().EndDialog(opened_, 1);
    });
    EXPECT_EQ(ui().DialogBox("DLG_SHOWDATE", kNoWindow, Recorder()), 1);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(boxModality, Qt::ApplicationModal);
}

TEST_F(QtBackend, ADialogThatCannotBeMadeGivesTheFailureValue) {
    // With no template found, DialogBox must return at once instead of entering a loop. The two
    // calls fail with different values: kDialogFailed for the modal one, kNoWindow for the
    // modeless one.
    EXPECT_EQ(ui().DialogBox("DLG_NONE", kNoWindow, Recorder()), kDialogFailed);
    EXPECT_EQ(ui().CreateDialog("DLG_NONE", kNoWindow, Recorder()), kNoWindow);
}

}  // namespace
}  // namespace kiv::testing
