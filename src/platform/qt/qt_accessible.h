// What screen readers (AT-SPI, through Qt's accessibility) learn of Kiv's own widgets: the
// texts a window procedure paints, each as a text of its own with its place; radio buttons
// and check boxes with their roles and marks, whose actions reach the dialog procedure as a
// click does; owner-drawn buttons (the calendar's days) by the text their procedure gave
// them; group boxes as labels of the controls they frame; and the menu bar's items at its
// right end, which Qt keeps in a bar of their own.
#pragma once

#include <QRect>
#include <QString>

namespace kiv::qt {

// A text a window procedure drew, where it drew it (widget coordinates).
struct PaintedText {
    QRect rect;
    QString text;
};

// Installs Kiv's accessibility factory; later calls do nothing.
void InstallAccessibility();

}  // namespace kiv::qt
