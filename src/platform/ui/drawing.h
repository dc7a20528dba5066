// Drawing: pens, brushes and fonts, and the device context that draws on a window, an
// owner-drawn control or a printer page.
//
// Rules every backend keeps (Kiv's three-dimensional panels depend on them):
// - LineTo paints from the current position up to, but not including, the end point.
// - Rectangle and FillRect exclude the right and bottom edges: Rectangle(0, 0, 10, 5) paints
//   columns 0..9 and rows 0..4, its outline in the selected pen, its inside in the brush.
// - Text drawn with an opaque background fills its whole cell with the background colour.
// - The stock fixed-pitch font is the desktop's monospace font, the stock system font its
//   interface font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/geometry.h"

namespace kiv {

// Drawing objects, handed out by the Ui and valid on every device context of that Ui until
// deleted. Stock objects are never deleted. A value of 0 is no object.
struct PenHandle {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const PenHandle&, const PenHandle&) = default;
};
struct BrushHandle {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const BrushHandle&, const BrushHandle&) = default;
};
struct FontHandle {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(const FontHandle&, const FontHandle&) = default;
};

enum class StockPen { Black, White, Null };
enum class StockBrush { White, LightGray, Gray, DarkGray, Black, Hollow };
// SystemFixed and AnsiFixed are the same fixed-pitch font; System is the interface font.
enum class StockFont { System, SystemFixed, AnsiFixed };

enum class PenStyle { Solid, Null };

// Font weights.
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

struct TextMetrics {
    int height = 0;  // tmHeight: ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;  // extra space the font suggests between lines
    int aveCharWidth = 0;     // tmAveCharWidth
    int maxCharWidth = 0;
};

// DrawText formats, combined with |.
enum DrawTextFormat : unsigned {
    DT_LEFT = 0,
    DT_CENTER = 1u << 0,
    DT_RIGHT = 1u << 1,
    DT_VCENTER = 1u << 2,     // with DT_SINGLELINE: centred between top and bottom
    DT_SINGLELINE = 1u << 3,  // one line; line breaks are not followed
    DT_NOCLIP = 1u << 4,      // text is not clipped at the rectangle
    DT_NOPREFIX = 1u << 5,    // "&" is shown as it is
    DT_WORDBREAK = 1u << 6,
};

enum class BackgroundMode { Opaque, Transparent };

// System colours (GetSysColor).
enum class SysColour { Window, WindowText, ButtonFace, ButtonShadow, ButtonText, ScrollBar, GrayText };

// Device capabilities (GetDeviceCaps).
enum class DeviceCap { HorzRes, VertRes, LogPixelsX, LogPixelsY };

// A place to draw on: a window during a paint (BeginPaint), a window outside a paint
// (GetDC, used to measure fonts), an owner-drawn control (in WM_DRAWITEM) or a printer
// page (PrinterContext). Coordinates are pixels from the top left of the window's client
// area, the control or the printable page. Releasing the object ends the paint or
// releases the context; objects selected into it stay owned by whoever made them.
class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // Each returns the object selected before.
    virtual PenHandle SelectPen(PenHandle pen) = 0;
    virtual BrushHandle SelectBrush(BrushHandle brush) = 0;
    virtual FontHandle SelectFont(FontHandle font) = 0;

    // Metrics of the selected font.
    virtual TextMetrics GetTextMetrics() = 0;
    // Width and height of the text in the selected font ("&" counts as a character).
    virtual Size GetTextExtent(std::string_view text) = 0;
    virtual int GetDeviceCaps(DeviceCap cap) = 0;

    // Each returns the setting before.
    virtual Colour SetTextColor(Colour colour) = 0;
    virtual Colour SetBkColor(Colour colour) = 0;
    virtual BackgroundMode SetBkMode(BackgroundMode mode) = 0;

    // Moves the current position; returns the one before.
    virtual Point MoveTo(int x, int y) = 0;
    // A line in the selected pen from the current position to (x, y), end point excluded;
    // (x, y) becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    // Outline in the selected pen, inside in the selected brush; right and bottom excluded.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // Fills the rectangle with the brush, without an outline; right and bottom excluded.
    virtual void FillRect(const Rect& rect, BrushHandle brush) = 0;

    // Text is Windows-1252. TextOut draws it with its top left at (x, y), no "&" processing.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // Draws the text in the rectangle by format; "&&" shows one "&" and a single "&"
    // underlines the next character unless DT_NOPREFIX. Returns the height of the text.
    virtual int DrawText(std::string_view text, const Rect& rect, unsigned format) = 0;

    // Draws the icon resource (32 x 32) with its top left at (x, y); false when there is no
    // such icon.
    virtual bool DrawIcon(int x, int y, std::string_view iconName) = 0;
    // Draws the icon resource scaled smoothly to fill the rectangle; false when there is no
    // such icon.
    virtual bool DrawIconScaled(const Rect& place, std::string_view iconName) = 0;
};

}  // namespace kiv
