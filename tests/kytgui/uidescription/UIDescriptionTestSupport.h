// Descriptions read from text for the tests, and small documents built around a body.
#pragma once

#include "kytgui/Shared.h"
#include "kytgui/uidescription/UIDescription.h"

#include <string>
#include <string_view>

namespace KYTGUI::Test {

inline Shared<UIDescription> descriptionOf(std::string_view xml) {
    return Shared<UIDescription>::adopt(
        new UIDescription(UIDescription::Content{std::string(xml)}));
}

// A whole document with body inside the root.
inline std::string documentWith(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kytgui-ui-description version=\"1\">" +
           std::string(body) + "</kytgui-ui-description>";
}

} // namespace KYTGUI::Test
