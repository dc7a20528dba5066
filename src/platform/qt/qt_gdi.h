// Drawing objects of the desktop backend: pens, brushes and fonts by handle, the stock
// objects, and the fonts of the desktop the stock fonts stand for.
#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>
#include <map>
#include <string>

#include "platform/ui/drawing.h"
#include "platform/ui/gdi_objects.h"

class QPaintDevice;
class QFontMetrics;

namespace kiv::qt {

QColor ToQColor(Colour colour);

// The desktop's interface font (the stock system font) and its monospace font (the stock
// fixed-pitch fonts), pinned to the family and pixel size the desktop resolves them to, so
// that every measurement of a run agrees.
struct DesktopFonts {
    QFont system;
    QFont fixed;
};
DesktopFonts ResolveDesktopFonts();

// A font by cell height in pixels (a negative height is the character height without the
// internal leading; 0 the interface font's size), weight (FW_*) and face. A face the
// desktop does not have gets a stand-in of its kind: sans for "Helv", "MS Sans Serif" and
// the like, the monospace font for "Courier" and "Fixedsys", serif for "Tms Rmn".
QFont MakeFont(int height, int weight, const std::string& face, const DesktopFonts& desktop);

// The average character width as the old desktop measured it for dialog units: the mean
// width of the 52 letters, rounded.
int AverageCharWidth(const QFontMetrics& metrics);
TextMetrics MetricsOf(const QFont& font, QPaintDevice* device);

using PenInfo = PenOf<QColor>;
using BrushInfo = BrushOf<QColor>;

// The drawing objects of one Ui, with the desktop's fonts the stock fonts stand for.
class GdiTable : public GdiObjectTable<QColor, QFont> {
public:
    explicit GdiTable(DesktopFonts fonts);
    const DesktopFonts& Fonts() const { return desktop_; }

private:
    DesktopFonts desktop_;
};

}  // namespace kiv::qt
