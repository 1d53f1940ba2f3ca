// The root of an editor's view tree, bound to a platform window inside the host's window.
// It routes mouse, wheel and key events, keeps the focus and the modal view, and runs the
// redraw cycle from the editor's idle.
#pragma once

#include "kytgui/CViewContainer.h"
#include "kytgui/IPlatformWindow.h"
#include "kytgui/KYTGUIEditorInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace KYTGUI {

class CFrame : public CViewContainer, public IPlatformFrame {
public:
    // Creates the platform window at once through windowFactory, inside parentWindow (the
    // host's window id, or null). Check platformWindow() for failure; a null factory makes a
    // frame without a window. The frame is placed at (0, 0) with the size of size.
    CFrame(const ViewRect& size, void* parentWindow, KYTGUIEditorInterface* editor,
           const PlatformWindowFactory& windowFactory);

    // Removes and releases every view, destroys the window and drops the creator's reference.
    void closeFrame();
    // Delivers the window's events, invalidates every view that needs a redraw, then paints
    // and shows what is invalid.
    void idleFrame();

    // Fails (false) while another modal view is set, unless view is null. The frame adds a
    // reference of its own and places the view above all others; null removes it again.
    bool setModalView(CView* view);
    CView* modalView() const { return modalView_; }

    void setFocusView(CView* view);
    CView* focusView() const { return focusView_; }
    // Moves the focus to the next (or previous) view that wants it, in tree order, wrapping
    // around. False when no view took the focus.
    bool advanceFocus(bool backwards);

    void beginEdit(std::int32_t tag);
    void endEdit(std::int32_t tag);
    KYTGUIEditorInterface* editorInterface() const { return editor_; }
    std::int32_t currentKnobMode() const;

    // Asks the editor first; false keeps the old size.
    bool setFrameSize(double width, double height);

    // Views whose onIdle runs at every idle, before the redraw (animations). A view leaves the
    // list when it is removed from the frame.
    void addIdleView(CView* view);
    void removeIdleView(CView* view);

    // Milliseconds of a monotonic clock, for animations; replaceable so tests set the time.
    using Clock = std::function<std::uint64_t()>;
    void setClock(Clock clock);
    std::uint64_t currentTime() const { return clock_(); }

    // A text field editing in place: the window takes the keyboard focus until it ends.
    // Clicks inside the field keep it editing; any other click ends it.
    void beginTextInput(CView* field);
    void endTextInput(CView* field);
    CView* textInputView() const { return textInputView_; }

    IPlatformWindow* platformWindow() const { return window_.get(); }
    double scaleFactor() const { return window_ ? window_->scaleFactor() : 1; }
    // Invalidates a rect in frame coordinates.
    void invalidateRect(const ViewRect& rect);
    // Paints rect now and shows it.
    void drawRect(const ViewRect& rect);

    // Called by containers before a view leaves the tree.
    void viewWillBeRemoved(CView* view);

    // Entry points of the platform window and of the editor.
    std::int32_t onMouseDown(ViewPoint where, ButtonState state) override;
    std::int32_t onMouseMoved(ViewPoint where, ButtonState state) override;
    std::int32_t onMouseUp(ViewPoint where, ButtonState state) override;
    bool onWheel(ViewPoint where, float distance, ButtonState state) override;
    std::int32_t onKeyDown(const EditorKeyCode& key) override;
    std::int32_t onKeyUp(const EditorKeyCode& key) override;
    void onDraw(cairo_t* cairo, const ViewRect& area) override;
    void onWindowDestroyed() override;

    bool isClass(std::string_view name) const override {
        return name == "CFrame" || CViewContainer::isClass(name);
    }

protected:
    ~CFrame() override;

private:
    class Busy;

    bool removes(const CView* removed, const CView* view) const;
    std::int32_t dispatchKey(const EditorKeyCode& key, bool down);
    void invalidateDirtyViews(CView& view);
    void runIdleViews();

    KYTGUIEditorInterface* editor_;
    std::unique_ptr<IPlatformWindow> window_;
    CView* modalView_ = nullptr;
    CView* focusView_ = nullptr;
    CView* textInputView_ = nullptr;
    CView* mouseDownView_ = nullptr; // the view following the pointer after a mouse-down
    std::vector<CView*> idleViews_;
    Clock clock_;
    int busyDepth_ = 0; // > 0 while the window's code is on the stack
    bool closed_ = false;
};

} // namespace KYTGUI
