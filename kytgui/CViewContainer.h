// A view that holds an ordered list of child views: the first added is drawn first and
// hit last.
#pragma once

#include "kytgui/CView.h"
#include "kytgui/RgbaColor.h"

#include <span>
#include <vector>

namespace KYTGUI {

class CViewContainer : public CView {
public:
    explicit CViewContainer(const ViewRect& size);

    // Appends view and takes over the caller's reference. False (the caller keeps its
    // reference) for null or for a view that already has a parent.
    bool addChild(CView* view);
    // Takes view out of the list; dropReference false hands the container's reference to the
    // caller. False when view is not a child.
    bool removeChild(CView* view, bool dropReference = true);
    void removeAllChildren();

    std::span<CView* const> children() const { return children_; }
    bool isChild(const CView* view) const;
    // Whether view lies anywhere below this container.
    bool isDescendant(const CView* view) const;

    RgbaColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(RgbaColor color);
    ViewPoint backgroundOffset() const { return backgroundOffset_; }
    void setBackgroundOffset(ViewPoint offset);

    void drawView(CDrawContext& context) override;
    void drawArea(CDrawContext& context, const ViewRect& area) override;

    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    std::int32_t handleMouseMoved(ViewPoint where, ButtonState state) override;
    std::int32_t handleMouseUp(ViewPoint where, ButtonState state) override;
    bool handleWheel(ViewPoint where, float distance, ButtonState state) override;

    // The child that took the last mouse-down and still follows the pointer, or null.
    CView* mouseDownChild() const { return mouseDownChild_; }

    void attachTo(CViewContainer* parent, CFrame* frame) override;

    bool isClass(std::string_view name) const override {
        return name == "CViewContainer" || CView::isClass(name);
    }

protected:
    ~CViewContainer() override;

    // Whether a child takes part in hit testing at a point of this container's coordinates.
    static bool isHitCandidate(const CView& child, ViewPoint local);
    // Children from the topmost down, held so that handlers may change the list meanwhile.
    std::vector<Shared<CView>> hitOrder() const;
    void drawBackground(CDrawContext& context);
    void drawChildren(CDrawContext& context, const ViewRect& area);
    void forgetMouseDownChild(const CView* removed);

private:
    std::vector<CView*> children_;
    RgbaColor backgroundColor_{0, 0, 0, 0};
    ViewPoint backgroundOffset_;
    CView* mouseDownChild_ = nullptr;
};

} // namespace KYTGUI
