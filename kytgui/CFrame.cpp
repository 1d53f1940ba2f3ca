// Event routing, focus, the modal view and the redraw cycle of the root view.
#include "kytgui/CFrame.h"

#include "kytgui/CDrawContext.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace KYTGUI {
namespace {

// Reads the steady clock, which never goes backwards when the wall time is changed, so animation
// times only grow.
std::uint64_t steadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// Keeps the frame alive while its code or the window's is on the stack, so a listener may
// close the editor from inside an event; the window then goes when the outermost call ends.
class CFrame::Busy {
public:
    explicit Busy(CFrame& frame) : frame_(frame) {
        frame_.addReference();
        ++frame_.busyDepth_;
    }
    // The outermost guard to finish on a closed frame destroys the window. dropReference comes
    // last because it may delete the frame, and nothing may touch members after it.
    ~Busy() {
        if (--frame_.busyDepth_ == 0 && frame_.closed_)
            frame_.window_.reset();
        frame_.dropReference();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    CFrame& frame_;
};

CFrame::CFrame(const ViewRect& size, void* parentWindow, KYTGUIEditorInterface* editor,
               const PlatformWindowFactory& windowFactory)
    : CViewContainer(size.movedTo({0, 0})), editor_(editor), clock_(steadyMilliseconds) {
    // The frame is its own frame and has no parent, so every view added below it finds this frame.
    attachTo(nullptr, this);
    if (windowFactory)
        window_ = windowFactory(*this, parentWindow, size.width(), size.height());
    // Marks the whole root dirty so that the first idleFrame invalidates the full window.
    markDirty(true);
}

// Children are removed while the window still exists, and the window is destroyed before the frame
// detaches itself.
CFrame::~CFrame() {
    removeAllChildren();
    window_.reset();
    attachTo(nullptr, nullptr);
}

// A second call returns at once. The Busy scope must close before dropReference, because that
// release may delete the frame.
void CFrame::closeFrame() {
    if (closed_)
        return;
    {
        Busy busy(*this);
        if (textInputView_)
            endTextInput(textInputView_);
        removeAllChildren();
        closed_ = true;
        attachTo(nullptr, nullptr);
    } // the window goes here unless an event handler up the stack still runs
    dropReference();
}

// closed_ is checked again after pumping events and after the idle views, because a listener in
// either step may close the frame.
void CFrame::idleFrame() {
    if (closed_ || !window_)
        return;
    Busy busy(*this);
    window_->pumpEvents();
    if (closed_)
        return;
    runIdleViews();
    if (closed_)
        return;
    invalidateDirtyViews(*this);
    window_->present();
}

// This walks the tree down from view. A dirty view invalidates its whole rect and stops there; a
// clean container passes the check on to its children, and hidden subtrees are skipped.
void CFrame::invalidateDirtyViews(CView& view) {
    if (!view.isVisible())
        return;
    if (view.alpha() <= 0) {
        // Never drawn, so painting will not clear its mark: repaint what lies under it once.
        if (view.needsRedraw()) {
            invalidateRect(view.frameRect());
            view.markDirty(false);
        }
        return;
    }
    if (view.needsRedraw()) {
        invalidateRect(view.frameRect()); // covers every child as well
        return;
    }
    if (auto* container = dynamic_cast<CViewContainer*>(&view)) {
        for (CView* child : container->children())
            invalidateDirtyViews(*child);
    }
}

// Null views, views of another frame and views already in the list are ignored, so each view runs
// at most once per idle.
void CFrame::addIdleView(CView* view) {
    if (view && view->frame() == this &&
        std::find(idleViews_.begin(), idleViews_.end(), view) == idleViews_.end())
        idleViews_.push_back(view);
}

void CFrame::removeIdleView(CView* view) {
    std::erase(idleViews_, view);
}

// References are taken first so that views removed during the loop stay alive. Each view is
// checked again before it runs, so one unregistered by an earlier onIdle is skipped; views added
// during the loop first run at the next idle.
void CFrame::runIdleViews() {
    // A view may register, unregister or remove views from its onIdle.
    std::vector<Shared<CView>> views;
    views.reserve(idleViews_.size());
    for (CView* view : idleViews_)
        views.push_back(Shared<CView>::retainOf(view));
    for (const Shared<CView>& view : views) {
        if (std::find(idleViews_.begin(), idleViews_.end(), view.get()) != idleViews_.end())
            view->onIdle();
    }
}

void CFrame::setClock(Clock clock) {
    // A null clock restores the steady clock, so currentTime() always has a clock to call.
    clock_ = clock ? std::move(clock) : Clock(steadyMilliseconds);
}

void CFrame::invalidateRect(const ViewRect& rect) {
    if (closed_ || !window_)
        return;
    // The rect is clipped to the frame's bounds, and a rect wholly outside the window is never
    // sent to it.
    const ViewRect visible = rect.intersection(viewRect());
    if (!visible.isEmpty())
        window_->invalidate(visible);
}

void CFrame::drawRect(const ViewRect& rect) {
    if (closed_ || !window_)
        return;
    Busy busy(*this);
    // The rect is invalidated first and then presented at once, instead of waiting for the next
    // idleFrame.
    invalidateRect(rect);
    window_->present();
}

void CFrame::onDraw(cairo_t* cairo, const ViewRect& area) {
    if (closed_)
        return;
    Busy busy(*this);
    CDrawContext context(cairo);
    // The backing image keeps old pixels: start from opaque black so nothing stale remains
    // under transparent views.
    context.setFillColor({0, 0, 0, 255});
    context.drawRect(area, DrawStyle::filled);
    drawArea(context, area);
}

// Passing null removes the current modal view, if one is set, and always succeeds. A view that
// already has a parent is refused. The frame's own reference is given back if addChild fails.
// mouseDownView_ is cleared so that a drag in progress does not go on under the modal view.
bool CFrame::setModalView(CView* view) {
    if (!view) {
        if (CView* old = modalView_) {
            modalView_ = nullptr;
            removeChild(old);
        }
        return true;
    }
    if (modalView_ || closed_ || view->parentView())
        return false;
    view->addReference();
    if (!addChild(view)) {
        view->dropReference();
        return false;
    }
    modalView_ = view;
    mouseDownView_ = nullptr;
    return true;
}

// The old view loses the focus before the new one gains it. focusLost may move the focus again, so
// focusGained runs only if view still holds it.
void CFrame::setFocusView(CView* view) {
    if (view == focusView_ || (view && view->frame() != this))
        return;
    CView* old = focusView_;
    focusView_ = view;
    if (old)
        old->focusLost();
    if (view && focusView_ == view)
        view->focusGained();
}

namespace {

void collectFocusable(CView& view, std::vector<CView*>& out) {
    if (!view.isVisible())
        return;
    if (view.wantsFocus())
        out.push_back(&view);
    if (auto* container = dynamic_cast<CViewContainer*>(&view)) {
        for (CView* child : container->children())
            collectFocusable(*child, out);
    }
}

} // namespace

bool CFrame::advanceFocus(bool backwards) {
    // While a modal view is up, the focus stays inside it.
    std::vector<CView*> order;
    if (modalView_)
        collectFocusable(*modalView_, order);
    else {
        for (CView* child : children())
            collectFocusable(*child, order);
    }
    if (order.empty())
        return false;
    // For example, with 3 views and the focus at index 1, forward gives 2 and backwards gives (1 +
    // 2) % 3 = 0. Adding count - 1 instead of subtracting 1 keeps the remainder from going
    // negative. A focus outside the list starts at the first view, or at the last when going
    // backwards.
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t index = std::find(order.begin(), order.end(), focusView_) - order.begin();
    if (index == count)
        index = backwards ? count - 1 : 0;
    else
        index = (index + (backwards ? count - 1 : 1)) % count;
    setFocusView(order[static_cast<std::size_t>(index)]);
    return focusView_ != nullptr;
}

void CFrame::beginEdit(std::int32_t tag) {
    if (editor_)
        editor_->beginParameterEdit(tag);
}

void CFrame::endEdit(std::int32_t tag) {
    if (editor_)
        editor_->endParameterEdit(tag);
}

// Without an editor the knob mode is 0.
std::int32_t CFrame::currentKnobMode() const {
    return editor_ ? editor_->currentKnobMode() : 0;
}

bool CFrame::setFrameSize(double width, double height) {
    const ViewRect newRect{0, 0, width, height};
    const ViewRect oldRect = viewRect();
    // An unchanged size returns true without asking the editor; a closed frame, or a size the
    // editor refuses, leaves the rect as it was.
    if (newRect == oldRect)
        return true;
    if (closed_ || (editor_ && !editor_->approveSizeChange(newRect, oldRect)))
        return false;
    setViewRect(newRect, false);
    if (window_)
        window_->resize(width, height);
    invalidateRect(newRect);
    return true;
}

void CFrame::beginTextInput(CView* field) {
    if (!field || closed_)
        return;
    textInputView_ = field;
    if (window_)
        window_->setKeyboardFocus(true);
}

// Only the field now editing can end the input, so a late call from another field changes nothing.
void CFrame::endTextInput(CView* field) {
    if (!field || field != textInputView_)
        return;
    textInputView_ = nullptr;
    if (window_)
        window_->setKeyboardFocus(false);
}

// True when view is the removed view itself or lies anywhere inside it, if it is a container.
bool CFrame::removes(const CView* removed, const CView* view) const {
    if (!view)
        return false;
    const auto* container = dynamic_cast<const CViewContainer*>(removed);
    return view == removed || (container && container->isDescendant(view));
}

// Clears each pointer the frame holds into the subtree that is leaving. focusView_ is cleared
// before focusLost runs, so that handler already sees no focus.
void CFrame::viewWillBeRemoved(CView* view) {
    if (removes(view, textInputView_))
        endTextInput(textInputView_);
    if (removes(view, mouseDownView_))
        mouseDownView_ = nullptr;
    if (removes(view, modalView_))
        modalView_ = nullptr;
    std::erase_if(idleViews_, [&](const CView* idle) { return removes(view, idle); });
    if (removes(view, focusView_)) {
        CView* old = focusView_;
        focusView_ = nullptr;
        old->focusLost();
    }
}

std::int32_t CFrame::onMouseDown(ViewPoint where, ButtonState state) {
    if (closed_)
        return kMouseNotHandled;
    Busy busy(*this);
    // A click anywhere but inside the field first ends an edit in progress.
    if (CView* field = textInputView_; field && !field->frameRect().contains(where)) {
        if (focusView_ == field)
            setFocusView(nullptr);
        endTextInput(field);
    }
    mouseDownView_ = nullptr;
    // While a modal view is set, no other view gets a click: clicks outside it are not handled.
    // The reference keeps the modal view alive if its handler removes it. It captures the pointer
    // only if it is still the modal view afterwards.
    if (CView* modal = modalView_) {
        if (!modal->isVisible() || !modal->isMouseEnabled() || !modal->mouseArea().contains(where))
            return kMouseNotHandled;
        Shared<CView> keep = Shared<CView>::retainOf(modal);
        const std::int32_t result = modal->handleMouseDown(where, state);
        if (result == kMouseHandled && modalView_ == modal)
            mouseDownView_ = modal;
        return result;
    }
    const std::int32_t result = CViewContainer::handleMouseDown(where, state);
    // When the frame itself is recorded, later moves and the release go through the container's
    // own handlers.
    if (result == kMouseHandled && !closed_)
        mouseDownView_ = this;
    return result;
}

std::int32_t CFrame::onMouseMoved(ViewPoint where, ButtonState state) {
    if (closed_)
        return kMouseNotImplemented;
    Busy busy(*this);
    // With nothing captured, only a visible modal view that accepts the mouse sees the moves; the
    // result is kMouseNotImplemented in either case.
    if (!mouseDownView_) {
        // The pointer hovering over a modal view (a pop-up menu follows it).
        CView* modal = modalView_;
        if (!modal || !modal->isVisible() || !modal->isMouseEnabled())
            return kMouseNotImplemented;
        Shared<CView> keep = Shared<CView>::retainOf(modal);
        modal->handleMouseMoved(where, state);
        return kMouseNotImplemented;
    }
    Shared<CView> target = Shared<CView>::retainOf(mouseDownView_);
    const std::int32_t result = target.get() == this
                                    ? CViewContainer::handleMouseMoved(where, state)
                                    : target->handleMouseMoved(where, state);
    // Any result other than kMouseHandled ends the capture, and later moves and the release are
    // then dropped.
    if (result != kMouseHandled)
        mouseDownView_ = nullptr;
    return result;
}

std::int32_t CFrame::onMouseUp(ViewPoint where, ButtonState state) {
    if (closed_ || !mouseDownView_)
        return kMouseNotImplemented;
    Busy busy(*this);
    Shared<CView> target = Shared<CView>::retainOf(mouseDownView_);
    // The capture is cleared before the handler runs, so the handler can start a new one.
    mouseDownView_ = nullptr;
    return target.get() == this ? CViewContainer::handleMouseUp(where, state)
                                : target->handleMouseUp(where, state);
}

bool CFrame::onWheel(ViewPoint where, float distance, ButtonState state) {
    if (closed_)
        return false;
    Busy busy(*this);
    if (CView* modal = modalView_) {
        if (!modal->isVisible() || !modal->isMouseEnabled() || !modal->mouseArea().contains(where))
            return false;
        Shared<CView> keep = Shared<CView>::retainOf(modal);
        return modal->handleWheel(where, distance, state);
    }
    return CViewContainer::handleWheel(where, distance, state);
}

// Order of delivery: the focus view, then its ancestors below the frame that accept the mouse,
// then the modal view. If none handles a key-down of Tab, the focus moves, backwards when Shift is
// held.
std::int32_t CFrame::dispatchKey(const EditorKeyCode& key, bool down) {
    if (closed_)
        return kKeyNotHandled;
    Busy busy(*this);
    auto send = [&key, down](CView& view) {
        Shared<CView> keep = Shared<CView>::retainOf(&view);
        return down ? view.handleKeyDown(key) : view.handleKeyUp(key);
    };
    std::int32_t result = kKeyNotHandled;
    if (focusView_) {
        Shared<CView> focus = Shared<CView>::retainOf(focusView_);
        result = send(*focus);
        for (CViewContainer* parent = focus->parentView();
             result != kKeyHandled && parent && parent != this; parent = parent->parentView()) {
            if (parent->isMouseEnabled())
                result = send(*parent);
        }
    }
    if (result != kKeyHandled && modalView_)
        result = send(*modalView_);
    if (down && result != kKeyHandled && key.virtualKey == VirtualKey::tab)
        result = advanceFocus(key.modifiers & kKeyShift) ? kKeyHandled : kKeyNotHandled;
    return result;
}

std::int32_t CFrame::onKeyDown(const EditorKeyCode& key) {
    return dispatchKey(key, true);
}

std::int32_t CFrame::onKeyUp(const EditorKeyCode& key) {
    return dispatchKey(key, false);
}

// The window is gone, so the pointers are forgotten without calling setKeyboardFocus.
void CFrame::onWindowDestroyed() {
    textInputView_ = nullptr;
    mouseDownView_ = nullptr;
}

} // namespace KYTGUI
