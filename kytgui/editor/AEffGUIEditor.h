// The editor base of instruments that draw with the toolkit: owns the frame while the editor
// is open, forwards keys and the wheel to it, and keeps the host alive during long interactions.
#pragma once

#include "protocol/AEffEditor.h"
#include "kytgui/CFrame.h"
#include "kytgui/KYTGUIEditorInterface.h"
#include "kytgui/platform/PlatformWindowFactory.h"

#include <cstdint>
#include <functional>

class AudioEffectX;

// Milliseconds of a monotonic clock, and a way to wait; replaceable so tests set the time.
struct EditorClock {
    std::function<std::uint32_t()> ticks;
    std::function<void(std::uint32_t ms)> sleep;

    static EditorClock system();
};

class AEffGUIEditor : public AEffEditor, public KYTGUI::KYTGUIEditorInterface {
public:
    // Derived editors fill rect in their constructor.
    explicit AEffGUIEditor(AudioEffectX* effect) noexcept;
    // Closes a frame left open as a last resort. Derived editors close it in their own
    // destructor: by the time this runs they are gone, and a view that reports to its
    // listener while the frame closes (a text field losing the focus) would reach a dead one.
    ~AEffGUIEditor() override;

    // A pointer to rect, scaled to the open window's device pixels.
    bool editorRect(EditorRect** rect) noexcept override;
    // Closes and releases the frame; derived editors drop their pointers into it first.
    void closeEditor() noexcept override;
    // The frame's idle: its events, then what needs a redraw. Skipped while the host is being
    // idled from idleWhileTracking. The first idle of a frame whose screen scales it asks the
    // host for the scaled size: hosts size their window from the rect they read before opening.
    void idleEditor() noexcept override;
    bool keyPressed(EditorKeyCode key) noexcept override;
    bool keyReleased(EditorKeyCode key) noexcept override;
    // At the pointer's current position, with the current buttons and modifiers.
    bool wheelTurned(float distance) noexcept override;
    // Both instruments follow the knob mode the host asks for.
    bool requestKnobMode(std::int32_t mode) noexcept override;

    virtual void parameterChanged(std::int32_t /*index*/, float /*value*/) noexcept {}
    // Paints rect (corners in any order) now; null paints the whole frame.
    virtual void drawArea(const EditorRect* area) noexcept;
    virtual bool storeKnobMode(std::int32_t mode) noexcept;

    // KYTGUIEditorInterface
    // At most one full pass (editor idle, then host idle) about every 46 ms; a caller looping
    // faster sleeps 4 ms per call in between.
    void idleWhileTracking() override;
    std::int32_t currentKnobMode() const override;
    void beginParameterEdit(std::int32_t index) override;
    void endParameterEdit(std::int32_t index) override;
    // Through the host's "sizeWindow" when it offers it; otherwise resizes the editor's window
    // and the windows holding it.
    bool approveSizeChange(const KYTGUI::ViewRect& newRect,
                           const KYTGUI::ViewRect& oldRect) override;

    std::uint32_t tickCount() const { return clock.ticks(); }
    void sleepFor(std::uint32_t ms) const { clock.sleep(ms); }
    // Restarts the idle rhythm on the new clock.
    void useClock(EditorClock newClock);

    // What derived editors open their frame with: new CFrame(size, parent, this,
    // windowFactory()). The window system's windows unless replaced (tests use offscreen
    // windows at a chosen scale).
    const KYTGUI::PlatformWindowFactory& windowFactory() const { return windowFactory_; }
    void useWindowFactory(KYTGUI::PlatformWindowFactory factory);

protected:
    EditorRect rect{};
    std::uint32_t nextIdleTime = 0;
    bool inTrackingIdle = false;

private:
    AudioEffectX* const effectX;
    EditorClock clock;
    KYTGUI::PlatformWindowFactory windowFactory_ = KYTGUI::createPlatformWindow;
    EditorRect scaledRect{};
    bool scaledSizeAsked = false; // for the open frame
};
