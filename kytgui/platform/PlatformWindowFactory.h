// The window system's windows for frames: what editors and hosts' tests pass to CFrame.
#pragma once

#include "kytgui/IPlatformWindow.h"

namespace KYTGUI {

// A child window of parentWindow (a window id of the host's display), or an offscreen window
// when parentWindow is null. Null when the window system cannot be reached.
[[nodiscard]] std::unique_ptr<IPlatformWindow>
createPlatformWindow(IPlatformFrame& frame, void* parentWindow, double width, double height);

// Makes offscreen windows of scale device pixels per logical pixel whatever the parent, so a
// test or a screenshot sees an editor as a screen of that scale shows it.
[[nodiscard]] PlatformWindowFactory offscreenWindowFactory(double scale);

} // namespace KYTGUI
