// Children: ownership, drawing in list order and hit testing in reverse order.
#include "kytgui/CViewContainer.h"

#include "kytgui/CControl.h"
#include "kytgui/CControlListener.h"
#include "kytgui/CDrawContext.h"
#include "kytgui/CFrame.h"

#include <algorithm>

namespace KYTGUI {

CViewContainer::CViewContainer(const ViewRect& size) : CView(size) {}

CViewContainer::~CViewContainer() {
    // Each remaining child is detached and loses the container's reference.
    removeAllChildren();
}

bool CViewContainer::addChild(CView* view) {
    // Rejecting views that already have a parent keeps every view in at most one container.
    if (!view || view->parentView())
        return false;
    // The walk starts at this container and goes up the parents. It rejects view when view is this
    // container or one of its ancestors, which would make a cycle.
    for (const CView* ancestor = this; ancestor; ancestor = ancestor->parentView()) {
        if (ancestor == view)
            return false; // a view cannot hold itself
    }
    children_.push_back(view);
    // The child takes the container's frame, which may be null, so it is attached only when the
    // container is.
    view->attachTo(this, frame());
    // requestRedraw does nothing unless the child is attached and visible.
    view->requestRedraw();
    return true;
}

bool CViewContainer::removeChild(CView* view, bool dropReference) {
    if (!isChild(view))
        return false;
    // The frame's bookkeeping may call back into views (a focused view losing the focus).
    Shared<CView> keep = Shared<CView>::retainOf(view);
    // The frame is told while the view is still in the list and still attached.
    if (CFrame* f = frame())
        f->viewWillBeRemoved(view);
    // Mouse tracking is dropped when the removed view, or anything inside it, had the press.
    forgetMouseDownChild(view);
    // This must run before detaching, because requestRedraw needs the attached flag and the parent
    // chain.
    view->requestRedraw(); // what it covered must be painted again
    auto it = std::find(children_.begin(), children_.end(), view);
    if (it == children_.end())
        return true; // a callback above removed it already
    children_.erase(it);
    // For a container, attachTo also clears the frame of every view below it.
    view->attachTo(nullptr, nullptr);
    // The container's reference is dropped last; keep holds the view alive until this returns.
    if (dropReference)
        view->dropReference();
    return true;
}

void CViewContainer::removeAllChildren() {
    // Children go from the last added to the first. Each call takes the back element out of the
    // list, so the loop ends.
    while (!children_.empty())
        removeChild(children_.back());
}

bool CViewContainer::isChild(const CView* view) const {
    return std::find(children_.begin(), children_.end(), view) != children_.end();
}

bool CViewContainer::isDescendant(const CView* view) const {
    // The walk starts at the view's parent, so the container is not its own descendant, and null
    // gives false.
    for (const CView* p = view ? view->parentView() : nullptr; p; p = p->parentView()) {
        if (p == this)
            return true;
    }
    return false;
}

void CViewContainer::forgetMouseDownChild(const CView* removed) {
    if (!mouseDownChild_)
        return;
    // dynamic_cast gives null for views that are not containers, so for those only an exact match
    // clears the tracking.
    const auto* container = dynamic_cast<const CViewContainer*>(removed);
    if (mouseDownChild_ == removed || (container && container->isDescendant(mouseDownChild_)))
        mouseDownChild_ = nullptr;
}

void CViewContainer::setBackgroundColor(RgbaColor color) {
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    markDirty(true);
}

void CViewContainer::setBackgroundOffset(ViewPoint offset) {
    if (offset == backgroundOffset_)
        return;
    backgroundOffset_ = offset;
    markDirty(true);
}

void CViewContainer::drawView(CDrawContext& context) {
    drawArea(context, viewRect());
}

void CViewContainer::drawArea(CDrawContext& context, const ViewRect& area) {
    // The background is drawn first, then the children over it, and the dirty mark is cleared
    // last.
    drawBackground(context);
    drawChildren(context, area);
    markDirty(false);
}

void CViewContainer::drawBackground(CDrawContext& context) {
    // A transparent container skips the colour fill but still draws its bitmap.
    if (!isTransparent()) {
        ScopedDrawState state(context);
        context.setFillColor(backgroundColor_);
        context.drawRect(viewRect(), DrawStyle::filled);
    }
    if (CBitmap* bitmap = backgroundBitmap())
        bitmap->drawInto(context, viewRect(), backgroundOffset_);
}

void CViewContainer::drawChildren(CDrawContext& context, const ViewRect& area) {
    // area comes in parent coordinates. It is cut to this container, then shifted into the
    // container's own coordinates. For example, a container at (10,10,110,60) with area
    // (0,0,50,50) gives (10,10,50,50), then (0,0,40,40).
    const ViewRect local =
        area.intersection(viewRect()).offsetBy({-viewRect().left, -viewRect().top});
    if (local.isEmpty())
        return;
    ScopedDrawState state(context);
    // Children's rects are in this container's coordinates, so the context is moved to its
    // top-left before they draw.
    context.translate(viewRect().topLeft());
    // Alphas multiply down the tree: a child with alpha 0.5 inside a container drawn at 0.5 draws
    // at 0.25.
    const float inheritedAlpha = context.globalAlpha();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        CView* child = children_[i];
        // Hidden children, children with zero alpha and children outside the area are skipped.
        if (!child->isVisible() || child->alpha() <= 0 || !child->viewRect().overlaps(local))
            continue;
        Shared<CView> keep = Shared<CView>::retainOf(child); // a view may remove itself
        ScopedDrawState childState(context);
        // Each child is clipped to the part of its own rect inside the area being drawn.
        context.clipTo(child->viewRect().intersection(local));
        context.setGlobalAlpha(inheritedAlpha * child->alpha());
        child->drawArea(context, local);
    }
}

bool CViewContainer::isHitCandidate(const CView& child, ViewPoint local) {
    // The mouse area, not the view rect, decides the hit, and its edges count.
    return child.isVisible() && child.alpha() > 0 && child.isMouseEnabled() &&
           child.mouseArea().contains(local);
}

std::vector<Shared<CView>> CViewContainer::hitOrder() const {
    std::vector<Shared<CView>> order;
    order.reserve(children_.size());
    // The last child added is drawn on top, so it is tried first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        order.push_back(Shared<CView>::retainOf(*it));
    return order;
}

std::int32_t CViewContainer::handleMouseDown(ViewPoint where, ButtonState state) {
    // where is in the parent's coordinates; children expect this container's coordinates.
    const ViewPoint local = where - viewRect().topLeft();
    // A new press ends any earlier tracking, even if no child takes this one.
    mouseDownChild_ = nullptr;
    for (const Shared<CView>& child : hitOrder()) {
        // The snapshot may still hold a child that an earlier handler removed; its parent no
        // longer matches, so it is skipped.
        if (child->parentView() != this || !isHitCandidate(*child, local))
            continue; // removed by a handler meanwhile, or not under the point
        // The listener is asked only when a modifier bit is set and the control has a listener.
        if (auto* control = dynamic_cast<CControl*>(child.get());
            control && control->listener() && (state & kModifierBits)) {
            // The listener swallowed the click: answered as handled, but nothing follows it.
            if (control->listener()->controlClickedWithModifiers(control, state) != 0)
                return kMouseHandled;
        }
        // The focus moves before the child handles the press.
        if (child->wantsFocus() && frame())
            frame()->setFocusView(child.get());
        const std::int32_t result = child->handleMouseDown(local, state);
        // Any other answer ends the search. Only kMouseHandled starts tracking, and only if the
        // child is still in this container.
        if (result != kMouseNotImplemented && result != kMouseNotHandled) {
            if (result == kMouseHandled && child->parentView() == this)
                mouseDownChild_ = child.get();
            return result;
        }
        // An opaque child stops the search even when it did not handle the press; a transparent
        // one lets it fall to the next lower child.
        if (!child->isTransparent())
            return result;
    }
    return kMouseNotHandled;
}

std::int32_t CViewContainer::handleMouseMoved(ViewPoint where, ButtonState state) {
    // Moves go only to the child tracked since the last press, never to whatever lies under the
    // pointer.
    if (!mouseDownChild_)
        return kMouseNotImplemented;
    Shared<CView> keep = Shared<CView>::retainOf(mouseDownChild_);
    const std::int32_t result =
        mouseDownChild_->handleMouseMoved(where - viewRect().topLeft(), state);
    // Any answer other than kMouseHandled ends the tracking.
    if (result != kMouseHandled)
        mouseDownChild_ = nullptr;
    return result;
}

std::int32_t CViewContainer::handleMouseUp(ViewPoint where, ButtonState state) {
    if (!mouseDownChild_)
        return kMouseNotImplemented;
    Shared<CView> keep = Shared<CView>::retainOf(mouseDownChild_);
    // Tracking is cleared before the call, so the handler already sees no tracked child.
    mouseDownChild_ = nullptr;
    return keep->handleMouseUp(where - viewRect().topLeft(), state);
}

bool CViewContainer::handleWheel(ViewPoint where, float distance, ButtonState state) {
    const ViewPoint local = where - viewRect().topLeft();
    // The same order and transparency rule as a mouse press apply, but no child is tracked
    // afterwards.
    for (const Shared<CView>& child : hitOrder()) {
        if (child->parentView() != this || !isHitCandidate(*child, local))
            continue;
        if (child->handleWheel(local, distance, state))
            return true;
        if (!child->isTransparent())
            return false;
    }
    return false;
}

void CViewContainer::attachTo(CViewContainer* parent, CFrame* frame) {
    CView::attachTo(parent, frame);
    // A container taken out of the frame forgets its tracked child.
    if (!frame)
        mouseDownChild_ = nullptr;
    // The new frame is passed down the whole tree, with this container as each child's parent.
    for (CView* child : children_)
        child->attachTo(this, frame);
}

} // namespace KYTGUI
