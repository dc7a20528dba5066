// The attributes a device context keeps for whatever draws on it, the same on every
// backend: text and background colours, background mode and the current position, and the
// pen, brush and font selected into it.
#pragma once

#include <utility>

#include "platform/ui/drawing.h"
#include "platform/ui/gdi_objects.h"

namespace kiv {

// Base is DeviceContext or one of its kinds; the backend's context derives from this.
template <typename Base>
class DcAttributesOf : public Base {
public:
    Colour SetTextColor(Colour colour) override { return std::exchange(textColour_, colour); }
    Colour SetBkColor(Colour colour) override { return std::exchange(backColour_, colour); }
    BackgroundMode SetBkMode(BackgroundMode mode) override { return std::exchange(mode_, mode); }
    Point MoveTo(int x, int y) override { return std::exchange(position_, Point{x, y}); }

protected:
    Colour textColour_ = Rgb(0, 0, 0);
    Colour backColour_ = Rgb(255, 255, 255);
    BackgroundMode mode_ = BackgroundMode::Opaque;
    Point position_;
};

// The pen, brush and font selected, of the Ui's drawing objects (Objects: a
// GdiObjectTable, gdi_objects.h). Each is counted as selected while the context holds it, so
// that it cannot be deleted under the drawing; a handle that names no object of its kind is
// refused: the selection stays, and the null handle is the answer.
template <typename Base, typename Objects>
class DcSelectionOf : public DcAttributesOf<Base> {
public:
    DcSelectionOf(Objects& objects, FontHandle font)
        : objects_(objects), pen_(StockHandle(StockPen::Black)), brush_(StockHandle(StockBrush::White)), font_(font) {
        objects_.Selected(pen_.value);
        objects_.Selected(brush_.value);
        objects_.Selected(font_.value);
    }
    ~DcSelectionOf() override {
        objects_.Deselected(pen_.value);
        objects_.Deselected(brush_.value);
        objects_.Deselected(font_.value);
    }
    DcSelectionOf(const DcSelectionOf&) = delete;
    DcSelectionOf& operator=(const DcSelectionOf&) = delete;

    PenHandle SelectPen(PenHandle pen) override { return objects_.FindPen(pen) ? Swap(pen_, pen) : PenHandle{}; }
    BrushHandle SelectBrush(BrushHandle brush) override {
        return objects_.FindBrush(brush) ? Swap(brush_, brush) : BrushHandle{};
    }
    FontHandle SelectFont(FontHandle font) override {
        return objects_.FindFont(font) ? Swap(font_, font) : FontHandle{};
    }

protected:
    Objects& objects_;
    PenHandle pen_;
    BrushHandle brush_;
    FontHandle font_;

private:
    template <typename Handle>
    Handle Swap(Handle& held, Handle next) {
        objects_.Selected(next.value);
        objects_.Deselected(held.value);
        return std::exchange(held, next);
    }
};

}  // namespace kiv
