// The attributes a device context keeps for whatever draws on it, the same on every
// backend: text and background colours, background mode and the current position.
#pragma once

#include <utility>

#include "platform/ui/drawing.h"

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

}  // namespace kiv
