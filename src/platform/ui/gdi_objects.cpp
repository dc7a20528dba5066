/*
 * Maps stock pens, brushes and fonts to the fixed handles under which GdiObjectTable's constructor
 * stores them, so no table instance is needed.
 */
#include "platform/ui/gdi_objects.h"

namespace kiv {

PenHandle StockHandle(StockPen pen) {
    switch (pen) {
    case StockPen::Black: return {kPenBlack};
    case StockPen::White: return {kPenWhite};
    case StockPen::Null: return {kPenNull};
    }
    // Reached only by a value no case names; flowing off the end would be undefined behaviour.
    return {kPenBlack};
}

BrushHandle StockHandle(StockBrush brush) {
    switch (brush) {
    case StockBrush::White: return {kBrushWhite};
    case StockBrush::LightGray: return {kBrushLightGray};
    case StockBrush::Gray: return {kBrushGray};
    case StockBrush::DarkGray: return {kBrushDarkGray};
    case StockBrush::Black: return {kBrushBlack};
    // Handle 9 has a table entry, so FindBrush returns a brush, not nullptr.
    case StockBrush::Hollow: return {kBrushHollow};
    }
    return {kBrushWhite};
}

FontHandle StockHandle(StockFont font) {
    switch (font) {
    case StockFont::System: return {kFontSystem};
    case StockFont::SystemFixed: return {kFontSystemFixed};
    // Handle 12 is distinct from 11, though the table stores the same font under both.
    case StockFont::AnsiFixed: return {kFontAnsiFixed};
    }
    return {kFontSystem};
}

}  // namespace kiv
