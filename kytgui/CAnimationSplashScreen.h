// A splash screen whose picture fades in and out, and whose hot area shows its background
// bitmap.
#pragma once

#include "kytgui/CSplashScreen.h"

#include <cstdint>

namespace KYTGUI {

class CAnimationSplashScreen : public CSplashScreen {
public:
    CAnimationSplashScreen(const ViewRect& size, CControlListener* listener = nullptr,
                           std::int32_t tag = -1, CBitmap* background = nullptr,
                           CBitmap* splashBitmap = nullptr, const ViewRect& splashRect = {},
                           ViewPoint splashOffset = {});

    void drawView(CDrawContext& context) override;
    // Advances a fade: alpha follows progress squared over the animation time.
    void onIdle() override;

    // 0 fades; any other index shows and closes at once.
    std::int32_t animationIndex() const { return animationIndex_; }
    void setAnimationIndex(std::int32_t index) { animationIndex_ = index; }
    // Milliseconds.
    std::uint32_t animationTime() const { return animationTime_; }
    void setAnimationTime(std::uint32_t milliseconds) { animationTime_ = milliseconds; }
    bool isFading() const { return fade_ != Fade::none; }

    bool isClass(std::string_view name) const override {
        return name == "CAnimationSplashScreen" || CSplashScreen::isClass(name);
    }

protected:
    ~CAnimationSplashScreen() override;

    bool showSplash() override;
    void closeSplash() override;

private:
    enum class Fade { none, in, out };

    bool fades() const { return animationIndex_ == 0 && animationTime_ > 0; }
    void startFade(Fade fade);

    std::int32_t animationIndex_ = 0;
    std::uint32_t animationTime_ = 500;
    Fade fade_ = Fade::none;
    std::uint64_t fadeStart_ = 0;
    float fadeFrom_ = 0;
};

} // namespace KYTGUI
