// A window without a display: the frame paints into an image, and code injects events by
// calling the frame's entry points, or this window's in device pixels. For tests and
// screenshots.
#pragma once

#include "kytgui/IPlatformWindow.h"
#include "kytgui/platform/BackingImage.h"

#include <cstdint>

namespace KYTGUI {

class OffscreenWindow : public IPlatformWindow {
public:
    // Logical size; the image has scale device pixels per logical pixel, as on a screen whose
    // desktop asks for that scale.
    OffscreenWindow(IPlatformFrame& frame, double width, double height, double scale = 1);

    void pumpEvents() override {}
    void invalidate(const ViewRect& rect) override { image_.invalidate(rect); }
    void present() override;
    void resize(double width, double height) override { image_.resize(width, height); }
    void resizeWithParents(double width, double height) override { resize(width, height); }
    double scaleFactor() const override { return image_.scale(); }
    PointerState pointerState() const override { return pointer_; }
    void setKeyboardFocus(bool take) override { keyboardFocus_ = take; }
    cairo_surface_t* backingImage() const override { return image_.surface(); }
    bool isAlive() const override { return true; }

    // Pointer events at a device pixel of the image, delivered to the frame in logical
    // coordinates as a window system's would be.
    std::int32_t mouseDownAt(int x, int y, ButtonState state);
    std::int32_t mouseMovedAt(int x, int y, ButtonState state);
    std::int32_t mouseUpAt(int x, int y, ButtonState state);

    // What the wheel entry of the editor reads as the pointer's position and buttons.
    void setPointerState(const PointerState& pointer) { pointer_ = pointer; }
    bool hasKeyboardFocus() const { return keyboardFocus_; }
    bool hasInvalidArea() const { return image_.hasInvalidArea(); }
    // The area the last present painted, in device pixels (empty when nothing was invalid).
    ViewRect lastPaintedArea() const { return lastPainted_; }

private:
    IPlatformFrame& frame_;
    BackingImage image_;
    PointerState pointer_;
    bool keyboardFocus_ = false;
    ViewRect lastPainted_;
};

} // namespace KYTGUI
