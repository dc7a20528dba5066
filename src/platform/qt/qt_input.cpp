#include "platform/qt/qt_input.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace kiv::qt {
namespace {

// An event sent by hand gets no help from the window system, so the hand gives the focus
// the same way: to the first widget from the one hit up to its window that takes the focus
// by a click.
void FocusAsPressed(QWidget* widget, QPoint at) {
    for (QWidget* w = widget; w; at = w->mapToParent(at), w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(at) && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow()) return;
    }
}

// Where a click hits the control: a check box or radio button takes clicks on its mark and
// text only, so the click goes to its mark.
QPoint HitPoint(QWidget* widget) {
    QStyleOptionButton option;
    option.initFrom(widget);
    if (qobject_cast<QRadioButton*>(widget))
        return widget->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, widget).center();
    if (qobject_cast<QCheckBox*>(widget))
        return widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget).center();
    return widget->rect().center();
}

}  // namespace

void ClickAt(QWidget* widget, QPoint at) {
    QPointer<QWidget> guard(widget);
    FocusAsPressed(widget, at);
    if (!guard) return;
    QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    if (!guard) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void Click(QWidget* widget) { ClickAt(widget, HitPoint(widget)); }

void Key(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    QPointer<QWidget> guard(widget);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

}  // namespace kiv::qt
