// Binding of the editor base to the toolkit's frame.
#include "kytgui/editor/AEffGUIEditor.h"

#include "protocol/AudioEffectX.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// Shared by every editor in the library; knobs read it when a drag starts.
std::atomic<std::int32_t> knobMode{0};

// The static_cast keeps the key's number, so each protocol key maps to the toolkit key with the
// same numeric value; the character and modifiers pass through unchanged.
KYTGUI::EditorKeyCode toolkitKey(const EditorKeyCode& key) {
    return {key.character, static_cast<KYTGUI::VirtualKey>(key.virtualKey), key.modifiers};
}

// Rounds to the nearest pixel and clamps into the int16 range so a large scale cannot overflow the
// rect. For example, 400 at scale 1.5 gives 600.
std::int16_t scaled(std::int16_t value, double scale) {
    const double v = std::round(value * scale);
    return static_cast<std::int16_t>(std::clamp(v, double(std::numeric_limits<std::int16_t>::min()),
                                                double(std::numeric_limits<std::int16_t>::max())));
}

} // namespace

// Steady-clock milliseconds cut to 32 bits, so the count wraps; the sleep blocks the calling
// thread.
EditorClock EditorClock::system() {
    return {[] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                return static_cast<std::uint32_t>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
            },
            [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }};
}

AEffGUIEditor::AEffGUIEditor(AudioEffectX* effect) noexcept
    : AEffEditor(effect), effectX(effect), clock(EditorClock::system()) {
    // Starting at the current tick makes the first idleWhileTracking call run a full pass at once.
    nextIdleTime = tickCount();
}

AEffGUIEditor::~AEffGUIEditor() {
    if (frame_) {
        frame_->closeFrame();
        frame_ = nullptr;
    }
}

void AEffGUIEditor::useClock(EditorClock newClock) {
    clock = std::move(newClock);
    nextIdleTime = tickCount();
}

void AEffGUIEditor::useWindowFactory(KYTGUI::PlatformWindowFactory factory) {
    windowFactory_ = std::move(factory);
}

bool AEffGUIEditor::editorRect(EditorRect** out) noexcept {
    if (!out)
        return false;
    // With no open frame, or at scale 1, rect itself is handed out. Otherwise scaledRect is
    // refilled on each call, so the pointer stays the same but its contents follow the current
    // scale.
    const double scale = frame_ ? frame_->scaleFactor() : 1;
    if (scale == 1) {
        *out = &rect;
        return true;
    }
    scaledRect = {scaled(rect.top, scale), scaled(rect.left, scale), scaled(rect.bottom, scale),
                  scaled(rect.right, scale)};
    *out = &scaledRect;
    return true;
}

void AEffGUIEditor::closeEditor() noexcept {
    if (frame_) {
        frame_->closeFrame();
        frame_ = nullptr;
    }
    // The next frame opened may sit on a screen with another scale, so it must ask again.
    scaledSizeAsked = false;
    AEffEditor::closeEditor();
}

void AEffGUIEditor::idleEditor() noexcept {
    // inTrackingIdle stops re-entry when the host calls idleEditor while idleWhileTracking is
    // giving it idle time.
    if (inTrackingIdle || !frame_)
        return;
    if (!scaledSizeAsked) {
        scaledSizeAsked = true;
        // Passing the current rect as both sides makes approveSizeChange report the same logical
        // size to the host in device pixels.
        if (frame_->scaleFactor() != 1)
            approveSizeChange(frame_->viewRect(), frame_->viewRect());
    }
    frame_->idleFrame();
}

bool AEffGUIEditor::keyPressed(EditorKeyCode key) noexcept {
    // The frame's answer counts as handled only when it is positive.
    return frame_ && frame_->onKeyDown(toolkitKey(key)) > 0;
}

bool AEffGUIEditor::keyReleased(EditorKeyCode key) noexcept {
    return frame_ && frame_->onKeyUp(toolkitKey(key)) > 0;
}

bool AEffGUIEditor::wheelTurned(float distance) noexcept {
    if (!frame_)
        return false;
    // Without a platform window, the wheel lands at the default point with no buttons held.
    KYTGUI::PointerState pointer;
    if (KYTGUI::IPlatformWindow* window = frame_->platformWindow())
        pointer = window->pointerState();
    return frame_->onWheel(pointer.where, distance, pointer.state);
}

bool AEffGUIEditor::requestKnobMode(std::int32_t mode) noexcept {
    return storeKnobMode(mode);
}

// A single atomic is shared by all editors, so a mode set through any editor applies to every
// knob; the request is always accepted.
bool AEffGUIEditor::storeKnobMode(std::int32_t mode) noexcept {
    knobMode.store(mode);
    return true;
}

std::int32_t AEffGUIEditor::currentKnobMode() const {
    return knobMode.load();
}

void AEffGUIEditor::drawArea(const EditorRect* area) noexcept {
    if (!frame_)
        return;
    if (!area) {
        frame_->drawRect(frame_->viewRect());
        return;
    }
    // normalized orders the corners, so a rect given bottom-up or right to left still paints.
    frame_->drawRect(
        KYTGUI::ViewRect::normalized(area->left, area->top, area->right, area->bottom));
}

void AEffGUIEditor::idleWhileTracking() {
    // Unsigned throughout: the tick count wraps after about 49.7 days.
    std::uint32_t now = tickCount();
    // After a pass at t=1000, nextIdleTime is 1100. A call at 1020 sleeps, reaches 1024, which is
    // below 1050, and returns. A call at 1046 reaches 1050 and runs. So passes come about 46 ms
    // apart.
    if (now < nextIdleTime) {
        sleepFor(4);
        now += 4;
        if (now < nextIdleTime - 50)
            return;
    }
    // The frame's idle also paints what waits, so the window keeps up during the interaction.
    idleEditor();
    nextIdleTime = now + 100;
    // Set only around the host's idle, so that idleEditor ignores calls made from inside it.
    inTrackingIdle = true;
    if (effectX)
        effectX->giveHostIdle();
    inTrackingIdle = false;
}

void AEffGUIEditor::beginParameterEdit(std::int32_t index) {
    if (effectX)
        effectX->notifyEditBegin(index);
}

void AEffGUIEditor::endParameterEdit(std::int32_t index) {
    if (effectX)
        effectX->notifyEditEnd(index);
}

bool AEffGUIEditor::approveSizeChange(const KYTGUI::ViewRect& newRect,
                                      const KYTGUI::ViewRect& /*oldRect*/) {
    const auto width = static_cast<std::int32_t>(newRect.width());
    const auto height = static_cast<std::int32_t>(newRect.height());
    bool approved = true;
    // For example, a 300 by 200 rect at scale 2 asks the host for 600 by 400. Without the host
    // capability, the windows are resized directly and approved stays true.
    if (effectX && effectX->askHostCapability("sizeWindow")) {
        // The host sizes its window in device pixels, as editorRect reports them.
        const double scale = frame_ ? frame_->scaleFactor() : 1;
        approved = effectX->requestEditorResize(static_cast<std::int32_t>(width * scale),
                                                static_cast<std::int32_t>(height * scale));
    } else if (frame_ && frame_->platformWindow())
        frame_->platformWindow()->resizeWithParents(newRect.width(), newRect.height());
    // Only the bottom and right edges move; the top-left corner of rect stays where it was.
    if (approved) {
        // What the host reads as the editor's size from now on.
        rect.bottom = static_cast<std::int16_t>(rect.top + height);
        rect.right = static_cast<std::int16_t>(rect.left + width);
    }
    return approved;
}
