// A desktop backend on the offscreen desktop for the tests of its widgets: small templates
// with the features the layer must get right, a procedure that writes down what it is
// told, and the user's clicks and keys delivered as the window system delivers them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/test_resources.h"
#include "platform/clock.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_input.h"
#include "platform/qt/qt_ui.h"
#include "resources/resources.h"

namespace kiv::testing {

// The layer's test resources, then Kiv's own (for its real dialogs on the widgets).
inline ResourceLookup QtTestResources() {
    ResourceLookup lookup;
    lookup.findDialog = [](std::string_view name) -> const DialogTemplate* {
        const DialogTemplate* test = TestResources().Dialog(name);
        return test ? test : FindDialogTemplate(name);
    };
    lookup.findMenu = [](std::string_view name) -> const MenuTemplate* {
        const MenuTemplate* test = TestResources().Menu(name);
        return test ? test : FindMenuTemplate(name);
    };
    lookup.findIcon = FindIcon;
    return lookup;
}

// ---- The user -----------------------------------------------------------------------------

// A mouse event alone (a press, a drag, a release), as the window system delivers it.
inline void MouseAt(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The backend's own hand: a click gives the focus first, as the window system does.
using qt::Click;
using qt::ClickAt;
using qt::Key;

// Runs the step once the loop that starts next is running (inside a modal dialog's loop).
inline void Soon(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

// Lets Qt deliver what is waiting.
inline void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class QtBackend : public ::testing::Test {
protected:
    void SetUp() override {
        setup_.clock = &clock_;
        setup_.resources = QtTestResources();
        ui_ = MakeQtUi(setup_);
        ASSERT_NE(ui_, nullptr);
        qt_ = dynamic_cast<qt::QtUi*>(ui_.get());
        ASSERT_NE(qt_, nullptr);
    }

    Ui& ui() { return *ui_; }

    // The widget of the control at that place of the template.
    QWidget* Control(WindowHandle dialog, int index) {
        QWidget* top = qt_->WidgetOf(dialog);
        if (!top) return nullptr;
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            QVariant at = widget->property("kivIndex");
            if (at.isValid() && at.toInt() == index) return widget;
        }
        return nullptr;
    }

    // A dialog procedure that writes down commands and draw requests, then does what the
    // test adds.
    DialogProc Recorder(std::function<bool(WindowHandle, Msg, WParam, LParam)> more = nullptr) {
        return [this, more](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
            if (message == WM_INITDIALOG) opened_ = dialog;
            if (message == WM_COMMAND)
                log_.push_back("command " + std::to_string(wParam) + "@" + std::to_string(CommandControlIndex(lParam)) +
                               " " + std::to_string(CommandNotifyCode(lParam)));
            if (message == WM_DRAWITEM) {
                const DrawItem& item = DrawItemOf(lParam);
                log_.push_back("draw " + std::to_string(item.controlIndex) + " " + Action(item.action) +
                               State(item.state));
            }
            if (more) return more(dialog, message, wParam, lParam);
            return message == WM_INITDIALOG;
        };
    }

    static std::string Action(unsigned action) {
        return action == ODA_DRAWENTIRE ? "entire" : action == ODA_SELECT ? "select" : "focus";
    }
    static std::string State(unsigned state) {
        std::string text;
        if (state & ODS_SELECTED) text += " selected";
        if (state & ODS_FOCUS) text += " focus";
        return text;
    }

    FakeClock clock_{LocalTime{1993, 9, 14, 8, 0, 0, 2}};
    UiSetup setup_;
    std::unique_ptr<Ui> ui_;
    qt::QtUi* qt_ = nullptr;
    WindowHandle opened_ = kNoWindow;
    std::vector<std::string> log_;
};

}  // namespace kiv::testing
