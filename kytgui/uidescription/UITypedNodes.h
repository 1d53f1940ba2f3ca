// The entries of the bitmaps, fonts, colors and control-tags sections, each caching what it
// stands for once it is first asked.
#pragma once

#include "kytgui/CBitmap.h"
#include "kytgui/CFont.h"
#include "kytgui/RgbaColor.h"
#include "kytgui/Shared.h"
#include "kytgui/uidescription/UINode.h"

#include <cstdint>
#include <optional>

namespace KYTGUI {

class UIBitmapNode : public UINode {
public:
    UIBitmapNode() : UINode("bitmap") {}
    // Loaded from "path" as a resource name on first use; a missing resource gives an empty
    // bitmap. Null without a path.
    CBitmap* bitmap();
    // The bitmap if it has been loaded, without loading it.
    CBitmap* loadedBitmap() const { return bitmap_.get(); }

    bool isClass(std::string_view name) const override {
        return name == "UIBitmapNode" || UINode::isClass(name);
    }

private:
    ~UIBitmapNode() override = default;

    Shared<CBitmap> bitmap_;
};

class UIFontNode : public UINode {
public:
    UIFontNode() : UINode("font") {}
    // Null without "font-name".
    CFont* font();

    bool isClass(std::string_view name) const override {
        return name == "UIFontNode" || UINode::isClass(name);
    }

private:
    ~UIFontNode() override = default;

    Shared<CFont> font_;
};

class UIColorNode : public UINode {
public:
    UIColorNode() : UINode("color") {}
    RgbaColor color();

    bool isClass(std::string_view name) const override {
        return name == "UIColorNode" || UINode::isClass(name);
    }

private:
    ~UIColorNode() override = default;

    std::optional<RgbaColor> color_;
};

class UIControlTagNode : public UINode {
public:
    UIControlTagNode() : UINode("control-tag") {}
    // -1 when "tag" is absent or no number.
    std::int32_t tag();

    bool isClass(std::string_view name) const override {
        return name == "UIControlTagNode" || UINode::isClass(name);
    }

private:
    ~UIControlTagNode() override = default;

    std::optional<std::int32_t> tag_;
};

} // namespace KYTGUI
