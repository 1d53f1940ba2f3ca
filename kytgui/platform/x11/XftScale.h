// The interface scale the desktop asks for through the Xft.dpi resource.
#pragma once

namespace KYTGUI {

// Device pixels per logical pixel from the text of the display's resource database (may be
// null): Xft.dpi / 96, kept within 1 to 4; 1 when the resource is absent or unreadable.
double scaleFactorFromResources(const char* resources);

} // namespace KYTGUI
