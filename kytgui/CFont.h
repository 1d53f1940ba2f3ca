// A font the views draw text with: family, size in pixels and style bits.
#pragma once

#include "kytgui/CBaseObject.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace KYTGUI {

struct CachedFont;

// Bit flags combined with OR, so bold italic is kFontBold | kFontItalic = 0x6; kFontNormal sets no
// bits.
enum FontStyle : std::int32_t {
    kFontNormal = 0,
    kFontBold = 0x2,
    kFontItalic = 0x4,
    kFontUnderline = 0x8,
    kFontStrikeThrough = 0x10,
};

class CFont : public CBaseObject {
public:
    CFont(std::string family, double size, std::int32_t style = kFontNormal);

    const std::string& family() const { return family_; }
    double size() const { return size_; }
    std::int32_t style() const { return style_; }

    double ascent() const;
    double descent() const;
    double lineHeight() const;
    double stringWidth(std::string_view utf8) const;

    // Resolved lazily on the first call and then reused; ascent, descent, lineHeight and
    // stringWidth all read through it.
    const CachedFont& cached() const;

    bool isClass(std::string_view name) const override {
        return name == "CFont" || CBaseObject::isClass(name);
    }

private:
    std::string family_;
    double size_;
    std::int32_t style_;
    // This field is mutable so that the const cached() can fill it; it stays null until the first
    // call.
    mutable const CachedFont* cached_ = nullptr;
};

} // namespace KYTGUI
