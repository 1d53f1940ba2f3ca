// An image from the module's resources, shared by every view that shows it.
#pragma once

#include "kytgui/CBaseObject.h"
#include "kytgui/CairoHandles.h"
#include "kytgui/Geometry.h"
#include "kytgui/ResourceRef.h"

#include <cstdint>

namespace KYTGUI {

class CDrawContext;

// The resource type bitmaps are looked up under ("PNG" unless the module sets another, such
// as "DATA"). Set once when the module starts; type must be a string that lives as long.
void setBitmapResourceType(const char* type);
const char* bitmapResourceType();

// Looked up when the typed resource is missing, as the system's own bitmap resources are.
inline constexpr const char* kFallbackBitmapResourceType = "BITMAP";

class CBitmap : public CBaseObject {
public:
    // A missing or undecodable resource gives an empty 0 x 0 bitmap that draws nothing.
    explicit CBitmap(const ResourceRef& resource);

    const ResourceRef& resource() const { return resource_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool isEmpty() const { return !image_; }
    cairo_surface_t* image() const { return image_.get(); }

    // Copies the region of the image that starts at sourceOffset and has the destination's
    // size into destination, with the image's alpha times alpha (1 = as stored).
    virtual void drawInto(CDrawContext& context, const ViewRect& destination,
                          ViewPoint sourceOffset = {}, float alpha = 1) const;

    bool isClass(std::string_view name) const override {
        return name == "CBitmap" || CBaseObject::isClass(name);
    }

private:
    ResourceRef resource_;
    CairoSurface image_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

} // namespace KYTGUI
