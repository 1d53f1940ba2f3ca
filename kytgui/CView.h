// The base of everything shown in a frame: a rectangle in its parent's coordinates that draws
// itself and may answer mouse, wheel and key events.
#pragma once

#include "kytgui/ButtonState.h"
#include "kytgui/CBaseObject.h"
#include "kytgui/CBitmap.h"
#include "kytgui/EditorKeyCode.h"
#include "kytgui/Geometry.h"
#include "kytgui/Shared.h"
#include "kytgui/ViewAttributes.h"

#include <cstdint>

namespace KYTGUI {

class CDrawContext;
class CFrame;
class CViewContainer;

enum ViewFlags : std::uint32_t {
    kViewMouseEnabled = 0x1,
    kViewTransparent = 0x2, // unhandled clicks fall through; no background fill
    kViewWantsFocus = 0x4,
    kViewAttached = 0x8,
    kViewVisible = 0x10,
    kViewDirty = 0x20,
};

class CView : public CBaseObject {
public:
    explicit CView(const ViewRect& size);

    // Draws the background bitmap over the view rect, then clears the dirty mark.
    virtual void drawView(CDrawContext& context);
    // Draws the part of the view inside area (parent coordinates); plain views draw it all.
    virtual void drawArea(CDrawContext& context, const ViewRect& area);

    virtual bool needsRedraw() const { return flags_ & kViewDirty; }
    virtual void markDirty(bool dirty = true);
    // Asks the window to repaint the view rect; only while attached and visible.
    void requestRedraw();

    const ViewRect& viewRect() const { return viewRect_; }
    // Does nothing when the rect is unchanged. The mouse area follows the new rect.
    virtual void setViewRect(const ViewRect& rect, bool invalidate = true);
    const ViewRect& mouseArea() const { return mouseArea_; }
    void setMouseArea(const ViewRect& rect) { mouseArea_ = rect; }
    // The view rect in the frame's coordinates.
    ViewRect frameRect() const;

    bool isMouseEnabled() const { return flags_ & kViewMouseEnabled; }
    void setMouseEnabled(bool enabled) { setFlag(kViewMouseEnabled, enabled); }
    bool isVisible() const { return flags_ & kViewVisible; }
    void setVisible(bool visible);
    bool isTransparent() const { return flags_ & kViewTransparent; }
    void setTransparent(bool transparent);
    bool wantsFocus() const { return flags_ & kViewWantsFocus; }
    void setWantsFocus(bool wants) { setFlag(kViewWantsFocus, wants); }
    bool isAttached() const { return flags_ & kViewAttached; }
    std::uint32_t flags() const { return flags_; }

    float alpha() const { return alpha_; }
    void setAlpha(float alpha); // clamped to 0..1

    CBitmap* backgroundBitmap() const { return background_.get(); }
    // The view adds a reference of its own; null removes the bitmap.
    virtual void setBackgroundBitmap(CBitmap* bitmap);
    // Resizes the view to its background bitmap; false without one.
    virtual bool fitToBitmap();

    // Resize rules for containers that lay out their children (left 0x1, top 0x2, ...).
    std::uint32_t autosizeFlags() const { return autosizeFlags_; }
    void setAutosizeFlags(std::uint32_t flags) { autosizeFlags_ = flags; }

    ViewAttributes& attributes() { return attributes_; }
    const ViewAttributes& attributes() const { return attributes_; }

    CViewContainer* parentView() const { return parent_; }
    CFrame* frame() const { return frame_; }

    // Mouse handlers get points in the parent's coordinates and answer a MouseResult.
    virtual std::int32_t handleMouseDown(ViewPoint where, ButtonState state);
    virtual std::int32_t handleMouseMoved(ViewPoint where, ButtonState state);
    virtual std::int32_t handleMouseUp(ViewPoint where, ButtonState state);
    // distance: notches, positive away from the user.
    virtual bool handleWheel(ViewPoint where, float distance, ButtonState state);
    // kKeyHandled or kKeyNotHandled.
    virtual std::int32_t handleKeyDown(const EditorKeyCode& key);
    virtual std::int32_t handleKeyUp(const EditorKeyCode& key);

    // The frame's focus view changed to or away from this view.
    virtual void focusGained() {}
    virtual void focusLost() {}

    // Called from every frame idle while the view is registered with CFrame::addIdleView.
    virtual void onIdle() {}

    // Called by containers: parent is the container holding the view (null once removed),
    // frame the frame its tree hangs in (null while not attached).
    virtual void attachTo(CViewContainer* parent, CFrame* frame);

    bool isClass(std::string_view name) const override {
        return name == "CView" || CBaseObject::isClass(name);
    }

protected:
    ~CView() override;

    void setFlag(std::uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    void invalidateInFrame(const ViewRect& frameCoordinates) const;

private:
    ViewRect viewRect_;
    ViewRect mouseArea_;
    Shared<CBitmap> background_;
    std::uint32_t flags_ = kViewMouseEnabled | kViewVisible;
    std::uint32_t autosizeFlags_ = 0;
    float alpha_ = 1;
    CViewContainer* parent_ = nullptr;
    CFrame* frame_ = nullptr;
    ViewAttributes attributes_;
};

} // namespace KYTGUI
