// What the frame asks of the editor that owns it.
#pragma once

#include "kytgui/Geometry.h"

#include <cstdint>

namespace KYTGUI {

class CFrame;

class KYTGUIEditorInterface {
public:
    // Lets the host breathe during a long interaction that holds the user-interface thread.
    virtual void idleWhileTracking() {}
    // 2 selects linear knob dragging, anything else circular.
    virtual std::int32_t currentKnobMode() const { return 0; }
    virtual void beginParameterEdit(std::int32_t /*index*/) {}
    virtual void endParameterEdit(std::int32_t /*index*/) {}
    // Asked before the frame changes its size; false keeps the old size.
    virtual bool approveSizeChange(const ViewRect& /*newRect*/, const ViewRect& /*oldRect*/) {
        return true;
    }
    virtual CFrame* frame() const { return frame_; }
    virtual ~KYTGUIEditorInterface() = default;

protected:
    CFrame* frame_ = nullptr; // the open editor window; null while closed
};

} // namespace KYTGUI
