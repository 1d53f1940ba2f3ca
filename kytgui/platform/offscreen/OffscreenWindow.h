// A window without a display: the frame paints into an image, and code injects events by
// calling the frame's entry points. For tests and screenshots.
#pragma once

#include "kytgui/IPlatformWindow.h"
#include "kytgui/platform/BackingImage.h"

namespace KYTGUI {

class OffscreenWindow : public IPlatformWindow {
public:
    OffscreenWindow(IPlatformFrame& frame, double width, double height);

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

    // What the wheel entry of the editor reads as the pointer's position and buttons.
    void setPointerState(const PointerState& pointer) { pointer_ = pointer; }
    bool hasKeyboardFocus() const { return keyboardFocus_; }
    bool hasInvalidArea() const { return image_.hasInvalidArea(); }
    // The area the last present painted, in pixels (empty when nothing was invalid).
    ViewRect lastPaintedArea() const { return lastPainted_; }

private:
    IPlatformFrame& frame_;
    BackingImage image_;
    PointerState pointer_;
    bool keyboardFocus_ = false;
    ViewRect lastPainted_;
};

} // namespace KYTGUI
