// Building and caching what the section entries of a UI description stand for.
#include "kytgui/uidescription/UITypedNodes.h"

#include "kytgui/CNinePartTiledBitmap.h"
#include "kytgui/FontCache.h"
#include "kytgui/uidescription/UIValues.h"

#include <algorithm>

namespace KYTGUI {

// The bitmap is built on the first call and cached. Without a path nothing is cached, so each call
// returns null again.
CBitmap* UIBitmapNode::bitmap() {
    if (!bitmap_) {
        const std::string* path = attributes().get("path");
        if (!path || path->empty())
            return nullptr;
        const std::string* offsets = attributes().get("nineparttiled-offsets");
        // Offsets that are not four numbers fall back to a plain bitmap.
        const std::optional<ViewRect> parts =
            offsets ? UIValues::parseRect(*offsets) : std::nullopt;
        bitmap_ =
            Shared<CBitmap>::adopt(parts ? new CNinePartTiledBitmap(ResourceRef(*path), *parts)
                                         : new CBitmap(ResourceRef(*path)));
    }
    return bitmap_.get();
}

namespace {

// The declared family is used when there are no alternatives or it is installed. Otherwise the
// first installed alternative is used, and failing that the declared family anyway.
std::string installedFamily(const std::string& family, const std::string* alternatives) {
    if (!alternatives || FontCache::familyInstalled(family))
        return family;
    for (const std::string& alternative : UIValues::splitList(*alternatives)) {
        // The list is written "A, B": the blanks after the commas are not part of the names.
        auto first = alternative.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        // "Arial, Helvetica" splits into "Arial" and " Helvetica", and trimming gives "Helvetica".
        // An item made only of blanks is skipped above.
        std::string name = alternative.substr(first, alternative.find_last_not_of(' ') - first + 1);
        if (FontCache::familyInstalled(name))
            return name;
    }
    return family;
}

} // namespace

CFont* UIFontNode::font() {
    if (!font_) {
        const UIAttributes& a = attributes();
        const std::string* family = a.get("font-name");
        if (!family)
            return nullptr;
        // A missing or unparsable size gives 12.
        std::int32_t size = 12;
        if (const std::string* text = a.get("size"))
            size = UIValues::parseInteger(*text).value_or(12);
        std::int32_t style = kFontNormal;
        const std::pair<const char*, FontStyle> styleBits[] = {
            {"bold", kFontBold},
            {"italic", kFontItalic},
            {"underline", kFontUnderline},
            {"strike-through", kFontStrikeThrough}};
        // A style bit is set only by the exact text "true".
        for (const auto& [name, bit] : styleBits)
            if (const std::string* text = a.get(name); text && *text == "true")
                style |= bit;
        font_ = Shared<CFont>::adopt(
            new CFont(installedFamily(*family, a.get("alternative-font-names")), size, style));
    }
    return font_.get();
}

RgbaColor UIColorNode::color() {
    if (!color_) {
        const UIAttributes& a = attributes();
        // Channels start opaque white, so a missing channel stays 255.
        RgbaColor color{255, 255, 255, 255};
        const std::pair<const char*, std::uint8_t RgbaColor::*> channels[] = {
            {"red", &RgbaColor::red},
            {"green", &RgbaColor::green},
            {"blue", &RgbaColor::blue},
            {"alpha", &RgbaColor::alpha}};
        // Each channel is clamped, so "300" gives 255 and "-5" gives 0.
        for (const auto& [name, channel] : channels)
            if (const std::string* text = a.get(name))
                if (auto value = UIValues::parseInteger(*text))
                    color.*channel = static_cast<std::uint8_t>(std::clamp(*value, 0, 255));
        // A valid rgb replaces all four channels, with alpha becoming 255 even when "alpha" was
        // given. A valid rgba then overrides both.
        if (const std::string* text = a.get("rgb"); text && text->size() == 7)
            if (auto rgb = UIValues::parseHexColor(*text))
                color = *rgb;
        if (const std::string* text = a.get("rgba"); text && text->size() == 9)
            if (auto rgba = UIValues::parseHexColor(*text))
                color = *rgba;
        // The result is cached, so later changes to the attributes are not seen.
        color_ = color;
    }
    return *color_;
}

std::int32_t UIControlTagNode::tag() {
    if (!tag_) {
        const std::string* text = attributes().get("tag");
        // -1 is cached too, so a missing or bad tag is not parsed again.
        tag_ = text ? UIValues::parseTag(*text).value_or(-1) : -1;
    }
    return *tag_;
}

} // namespace KYTGUI
