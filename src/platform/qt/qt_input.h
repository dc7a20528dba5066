// The user's hand on the widgets, as the window system delivers it: what a scripted run
// does for its steps, and what the tests of the widgets do.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

namespace kiv::qt {

// A click of the left button at a point of the widget. The window system gives the focus
// to what a press lands on before the widget sees the press, so this does too.
void ClickAt(QWidget* widget, QPoint at);
// A click where the control takes it: a check box or radio button on its mark.
void Click(QWidget* widget);
// A key pressed and released on the widget.
void Key(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace kiv::qt
