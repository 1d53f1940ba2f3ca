// Bitmaps decoded from the module's resource table.
#include "kytgui/CBitmap.h"

#include "kytgui/CDrawContext.h"
#include "kytgui/ImageDecoder.h"
#include "resources/ResourceLookup.h"

#include <atomic>

namespace KYTGUI {
namespace {

// Holds only the pointer, so the string passed to setBitmapResourceType must outlive every later
// lookup.
std::atomic<const char*> resourceType{"PNG"};

const Resources::Entry* findResource(const char* type, const ResourceRef& ref) {
    // A reference is looked up either by its name or by its number, under the given type.
    return ref.isByName() ? Resources::find(type, ref.name()) : Resources::find(type, ref.number());
}

} // namespace

void setBitmapResourceType(const char* type) {
    if (type)
        resourceType.store(type);
}

const char* bitmapResourceType() {
    return resourceType.load();
}

CBitmap::CBitmap(const ResourceRef& resource) : resource_(resource) {
    const Resources::Entry* entry = findResource(bitmapResourceType(), resource);
    if (!entry)
        entry = findResource(kFallbackBitmapResourceType, resource);
    if (!entry)
        return;
    // A decode that fails leaves image_ null, so width and height stay 0 and isEmpty answers true.
    image_ = decodeImage(entry->bytes());
    if (image_) {
        width_ = cairo_image_surface_get_width(image_.get());
        height_ = cairo_image_surface_get_height(image_.get());
    }
}

void CBitmap::drawInto(CDrawContext& context, const ViewRect& destination, ViewPoint sourceOffset,
                       float alpha) const {
    // An empty bitmap passes a null image, which drawImage draws nothing for.
    context.drawImage(image_.get(), destination, sourceOffset, alpha);
}

} // namespace KYTGUI
