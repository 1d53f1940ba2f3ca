// A hot area that shows a picture (an about box) over the editor as its modal view; a click
// on the picture closes it again.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/CSplashView.h"

namespace KYTGUI {

class CSplashScreen : public CControl, public CControlListener {
public:
    // splashRect is in the frame's coordinates; splashOffset is where in splashBitmap the
    // picture starts.
    CSplashScreen(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
                  CBitmap* splashBitmap = nullptr, const ViewRect& splashRect = {},
                  ViewPoint splashOffset = {});

    // The hot area draws nothing.
    void drawView(CDrawContext& context) override;
    // A left click shows the splash view; the listener hears of it only when it shows.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    // The splash view was clicked: close it.
    void controlValueChanged(CControl* control) override;
    // Leaving the frame takes the splash view down with it.
    void attachTo(CViewContainer* parent, CFrame* frame) override;

    CSplashView* splashView() const { return splashView_.get(); }
    bool isSplashShown() const;
    const ViewRect& splashRect() const { return splashRect_; }
    void setSplashRect(const ViewRect& rect);
    ViewPoint splashOffset() const { return splashView_->backgroundOffset(); }
    void setSplashOffset(ViewPoint offset);
    CBitmap* splashBitmap() const { return splashView_->backgroundBitmap(); }
    void setSplashBitmap(CBitmap* bitmap);

    bool isClass(std::string_view name) const override {
        return name == "CSplashScreen" || CControl::isClass(name);
    }

protected:
    ~CSplashScreen() override;

    // Makes the splash view the frame's modal view; false when another one is up.
    virtual bool showSplash();
    // Value to the minimum, the splash view down, the change reported.
    virtual void closeSplash();
    // Takes the splash view off the frame if it is the modal view there.
    void removeSplash(CFrame* frame);

private:
    Shared<CSplashView> splashView_;
    ViewRect splashRect_;
};

} // namespace KYTGUI
