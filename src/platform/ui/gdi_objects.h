// The drawing objects of one Ui, as every backend numbers and keeps them: the stock pens,
// brushes and fonts at handles 1..15, created objects from 16 on, and the count of live
// device contexts each object is selected into (a selected object cannot be deleted).
// A pen and a brush hold the same on every backend, in the backend's own colour; what a
// font holds is each backend's own.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "platform/ui/drawing.h"

namespace kiv {

inline constexpr std::uint32_t kPenBlack = 1, kPenWhite = 2, kPenNull = 3;
inline constexpr std::uint32_t kBrushWhite = 4, kBrushLightGray = 5, kBrushGray = 6, kBrushDarkGray = 7,
                               kBrushBlack = 8, kBrushHollow = 9;
inline constexpr std::uint32_t kFontSystem = 10, kFontSystemFixed = 11, kFontAnsiFixed = 12;
inline constexpr std::uint32_t kFirstCreatedObject = 16;

PenHandle StockHandle(StockPen pen);
BrushHandle StockHandle(StockBrush brush);
FontHandle StockHandle(StockFont font);

struct StockPenDef {
    std::uint32_t handle;
    bool null;
    int width;
    Colour colour;
};
struct StockBrushDef {
    std::uint32_t handle;
    bool hollow;
    Colour colour;
};
inline constexpr std::array<StockPenDef, 3> kStockPens{{
    {kPenBlack, false, 1, Rgb(0, 0, 0)},
    {kPenWhite, false, 1, Rgb(255, 255, 255)},
    {kPenNull, true, 1, Rgb(0, 0, 0)},
}};
inline constexpr std::array<StockBrushDef, 6> kStockBrushes{{
    {kBrushWhite, false, Rgb(255, 255, 255)},
    {kBrushLightGray, false, Rgb(192, 192, 192)},
    {kBrushGray, false, Rgb(128, 128, 128)},
    {kBrushDarkGray, false, Rgb(64, 64, 64)},
    {kBrushBlack, false, Rgb(0, 0, 0)},
    {kBrushHollow, true, Rgb(0, 0, 0)},
}};

// A pen and a brush, their colour in the backend's own type.
template <typename ColourOf>
struct PenOf {
    bool null = false;
    int width = 1;
    ColourOf colour;
};
template <typename ColourOf>
struct BrushOf {
    bool hollow = false;
    ColourOf colour;
};

template <typename ColourOf, typename Font>
class GdiObjectTable {
public:
    using Pen = PenOf<ColourOf>;
    using Brush = BrushOf<ColourOf>;

    // The stock objects: pens and brushes of their definitions, their colours as toColour
    // makes them; the system font, and the fixed-pitch font for both fixed stock fonts.
    GdiObjectTable(ColourOf (*toColour)(Colour), const Font& system, const Font& fixed) : toColour_(toColour) {
        for (const StockPenDef& pen : kStockPens) pens_[pen.handle] = Pen{pen.null, pen.width, toColour(pen.colour)};
        for (const StockBrushDef& brush : kStockBrushes)
            brushes_[brush.handle] = Brush{brush.hollow, toColour(brush.colour)};
        fonts_[kFontSystem] = system;
        fonts_[kFontSystemFixed] = fixed;
        fonts_[kFontAnsiFixed] = fixed;
    }

    // CreatePen and CreateSolidBrush: a pen is at least a pixel wide.
    PenHandle AddPen(PenStyle style, int width, Colour colour) {
        return AddPen(Pen{style == PenStyle::Null, width < 1 ? 1 : width, toColour_(colour)});
    }
    BrushHandle AddBrush(Colour colour) { return AddBrush(Brush{false, toColour_(colour)}); }

    PenHandle AddPen(const Pen& pen) {
        pens_[next_] = pen;
        return {next_++};
    }
    BrushHandle AddBrush(const Brush& brush) {
        brushes_[next_] = brush;
        return {next_++};
    }
    FontHandle AddFont(const Font& font) {
        fonts_[next_] = font;
        return {next_++};
    }

    // nullptr for no such object.
    const Pen* FindPen(PenHandle pen) const { return Find(pens_, pen.value); }
    const Brush* FindBrush(BrushHandle brush) const { return Find(brushes_, brush.value); }
    const Font* FindFont(FontHandle font) const { return Find(fonts_, font.value); }

    // False for a stock object, an object selected into a live context, or none.
    bool DeletePen(PenHandle pen) { return Delete(pens_, pen.value); }
    bool DeleteBrush(BrushHandle brush) { return Delete(brushes_, brush.value); }
    bool DeleteFont(FontHandle font) { return Delete(fonts_, font.value); }

    void Selected(std::uint32_t handle) { ++selected_[handle]; }
    void Deselected(std::uint32_t handle) {
        auto found = selected_.find(handle);
        if (found != selected_.end() && --found->second <= 0) selected_.erase(found);
    }

private:
    template <typename T>
    static const T* Find(const std::map<std::uint32_t, T>& table, std::uint32_t handle) {
        auto found = table.find(handle);
        return found == table.end() ? nullptr : &found->second;
    }
    template <typename T>
    bool Delete(std::map<std::uint32_t, T>& table, std::uint32_t handle) {
        if (handle < kFirstCreatedObject || selected_.count(handle)) return false;
        return table.erase(handle) > 0;
    }

    ColourOf (*toColour_)(Colour);
    std::map<std::uint32_t, Pen> pens_;
    std::map<std::uint32_t, Brush> brushes_;
    std::map<std::uint32_t, Font> fonts_;
    std::map<std::uint32_t, int> selected_;
    std::uint32_t next_ = kFirstCreatedObject;
};

}  // namespace kiv
