// Drawing objects of the desktop backend: pens, brushes and fonts by handle, the stock
// objects, and the fonts of the desktop the stock fonts stand for.
#pragma once

#include <QColor>
#include <QFont>
#include <cstdint>
#include <map>
#include <string>

#include "platform/ui/drawing.h"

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

struct PenInfo {
    bool null = false;
    int width = 1;
    QColor colour;
};
struct BrushInfo {
    bool hollow = false;
    QColor colour;
};

// The drawing objects of one Ui. Handles 1..15 are the stock objects; an object selected
// into a live device context cannot be deleted.
class GdiTable {
public:
    explicit GdiTable(DesktopFonts fonts);

    PenHandle Stock(StockPen pen) const;
    BrushHandle Stock(StockBrush brush) const;
    FontHandle Stock(StockFont font) const;
    PenHandle AddPen(const PenInfo& pen);
    BrushHandle AddBrush(const BrushInfo& brush);
    FontHandle AddFont(const QFont& font);
    bool DeletePen(PenHandle pen);
    bool DeleteBrush(BrushHandle brush);
    bool DeleteFont(FontHandle font);

    // nullptr for no such object.
    const PenInfo* Pen(PenHandle pen) const;
    const BrushInfo* Brush(BrushHandle brush) const;
    const QFont* Font(FontHandle font) const;

    void Selected(std::uint32_t handle) { ++selected_[handle]; }
    void Deselected(std::uint32_t handle);

    const DesktopFonts& Fonts() const { return desktop_; }

private:
    static constexpr std::uint32_t kFirstCreated = 16;
    template <typename T>
    bool Delete(std::uint32_t handle, std::map<std::uint32_t, T>& table);

    DesktopFonts desktop_;
    std::map<std::uint32_t, PenInfo> pens_;
    std::map<std::uint32_t, BrushInfo> brushes_;
    std::map<std::uint32_t, QFont> fonts_;
    std::map<std::uint32_t, int> selected_;
    std::uint32_t next_ = kFirstCreated;
};

}  // namespace kiv::qt
