// The seam between the frame and the window system: the frame's entry points a platform
// window calls, and the window operations the frame uses.
#pragma once

#include "kytgui/ButtonState.h"
#include "kytgui/EditorKeyCode.h"
#include "kytgui/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace KYTGUI {

// Entry points of the frame. Coordinates are the frame's, in logical pixels.
class IPlatformFrame {
public:
    virtual std::int32_t onMouseDown(ViewPoint where, ButtonState state) = 0;
    virtual std::int32_t onMouseMoved(ViewPoint where, ButtonState state) = 0;
    virtual std::int32_t onMouseUp(ViewPoint where, ButtonState state) = 0;
    virtual bool onWheel(ViewPoint where, float distance, ButtonState state) = 0;
    virtual std::int32_t onKeyDown(const EditorKeyCode& key) = 0;
    virtual std::int32_t onKeyUp(const EditorKeyCode& key) = 0;
    // Paints area (frame coordinates) into cairo, which is already clipped to what is invalid.
    virtual void onDraw(cairo_t* cairo, const ViewRect& area) = 0;
    // The window system destroyed the window (its parent went away).
    virtual void onWindowDestroyed() = 0;

protected:
    ~IPlatformFrame() = default;
};

struct PointerState {
    ViewPoint where;
    ButtonState state = 0;
};

class IPlatformWindow {
public:
    virtual ~IPlatformWindow() = default;

    // Delivers what the window system has queued to the frame.
    virtual void pumpEvents() = 0;
    // Marks a rect (frame coordinates) for the next present.
    virtual void invalidate(const ViewRect& rect) = 0;
    // Has the frame paint what is invalid into the backing image and shows it.
    virtual void present() = 0;
    virtual void resize(double width, double height) = 0;
    // Resizes this window and the windows that hold it, keeping their borders.
    virtual void resizeWithParents(double width, double height) = 0;
    // Device pixels per logical pixel.
    virtual double scaleFactor() const = 0;
    virtual PointerState pointerState() const = 0;
    // Held only while a text field edits.
    virtual void setKeyboardFocus(bool take) = 0;
    // What the window shows, in device pixels; null when there is none.
    virtual cairo_surface_t* backingImage() const = 0;
    // False once the window system destroyed the window.
    virtual bool isAlive() const = 0;
};

// Makes the window of a frame inside parentWindow (the host's window id; null for none), in
// logical pixels. Answers null when the window system cannot be reached. The core never names
// a window system: whoever creates a frame passes one of these (see kytgui/platform/).
using PlatformWindowFactory = std::function<std::unique_ptr<IPlatformWindow>(
    IPlatformFrame& frame, void* parentWindow, double width, double height)>;

} // namespace KYTGUI
