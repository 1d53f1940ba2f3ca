// Plain views: geometry, flags, background bitmap and the default answers to events.
#include "kytgui/CView.h"

#include "kytgui/CDrawContext.h"
#include "kytgui/CFrame.h"
#include "kytgui/CViewContainer.h"

namespace KYTGUI {

// Both the drawn rect and the hit-test mouse area start as the constructor's size. The flags start
// as mouse-enabled and visible, but not attached and not dirty.
CView::CView(const ViewRect& size) : viewRect_(size), mouseArea_(size) {}

CView::~CView() = default;

void CView::drawView(CDrawContext& context) {
    if (background_)
        background_->drawInto(context, viewRect_);
    // Clearing the mark here makes needsRedraw false until a setter marks the view dirty again.
    markDirty(false);
}

void CView::drawArea(CDrawContext& context, const ViewRect& /*area*/) {
    // A plain view ignores area and draws all of itself; CViewContainer::drawChildren has already
    // clipped the context to the part that should reach the screen.
    drawView(context);
}

void CView::markDirty(bool dirty) {
    setFlag(kViewDirty, dirty);
}

void CView::invalidateInFrame(const ViewRect& frameCoordinates) const {
    // This does nothing while frame_ is null, that is, before attachTo has given the view a frame.
    if (frame_)
        frame_->invalidateRect(frameCoordinates);
}

void CView::requestRedraw() {
    if (isAttached() && isVisible())
        invalidateInFrame(frameRect());
}

ViewRect CView::frameRect() const {
    ViewRect rect = viewRect_;
    // Each ancestor's top-left is added in turn. For example, a view at (5,5,15,15) in a container
    // at (10,20), held by a root at (0,0), gives (15,25,25,35).
    for (const CViewContainer* p = parent_; p; p = p->parentView())
        rect = rect.offsetBy(p->viewRect().topLeft());
    return rect;
}

void CView::setViewRect(const ViewRect& rect, bool invalidate) {
    if (rect == viewRect_)
        return;
    // The old position is invalidated before the rect changes, so the area the view leaves is
    // repainted; the new position is invalidated afterwards.
    if (invalidate)
        requestRedraw();
    viewRect_ = rect;
    // Any area set through setMouseArea is lost here.
    mouseArea_ = rect;
    if (invalidate) {
        markDirty(true);
        requestRedraw();
    }
}

void CView::setVisible(bool visible) {
    if (visible == isVisible())
        return;
    // Hidden views are skipped when drawing, so repaint what lies under them now.
    if (!visible && isAttached())
        invalidateInFrame(frameRect());
    setFlag(kViewVisible, visible);
    // Becoming visible only marks the view dirty; no repaint request is sent from here.
    if (visible)
        markDirty(true);
}

void CView::setTransparent(bool transparent) {
    if (transparent == isTransparent())
        return;
    setFlag(kViewTransparent, transparent);
    markDirty(true);
}

void CView::setAlpha(float alpha) {
    // For example, 1.5 becomes 1 and -0.2 becomes 0. The comparison runs after clamping, so
    // setting 1.5 while alpha is already 1 changes nothing.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == alpha_)
        return;
    alpha_ = alpha;
    markDirty(true);
}

void CView::setBackgroundBitmap(CBitmap* bitmap) {
    if (bitmap == background_.get())
        return;
    // retainOf adds the view's own reference, and null clears the background.
    background_ = Shared<CBitmap>::retainOf(bitmap);
    markDirty(true);
}

bool CView::fitToBitmap() {
    if (!background_)
        return false;
    // The top-left stays and the size becomes the bitmap's. Going through setViewRect also
    // invalidates, marks dirty and resets the mouse area.
    setViewRect({viewRect_.left, viewRect_.top, viewRect_.left + background_->width(),
                 viewRect_.top + background_->height()});
    return true;
}

std::int32_t CView::handleMouseDown(ViewPoint, ButtonState) {
    // A container treats this like "not handled": it offers the press to lower children only if
    // this view is transparent.
    return kMouseNotImplemented;
}
std::int32_t CView::handleMouseMoved(ViewPoint, ButtonState) {
    return kMouseNotImplemented;
}
std::int32_t CView::handleMouseUp(ViewPoint, ButtonState) {
    return kMouseNotImplemented;
}
bool CView::handleWheel(ViewPoint, float, ButtonState) {
    // False lets a container go on to lower children, but only past a transparent view.
    return false;
}
std::int32_t CView::handleKeyDown(const EditorKeyCode&) {
    return kKeyNotHandled;
}
std::int32_t CView::handleKeyUp(const EditorKeyCode&) {
    return kKeyNotHandled;
}

void CView::attachTo(CViewContainer* parent, CFrame* frame) {
    parent_ = parent;
    frame_ = frame;
    // The attached flag follows the frame, not the parent, so a view that has a parent but a null
    // frame is not attached.
    setFlag(kViewAttached, frame != nullptr);
}

} // namespace KYTGUI
