// Move-only owners of cairo and fontconfig handles, so every path frees them.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace KYTGUI {

// Free is a function passed as a template argument, so each alias below has a deleter with no
// state. std::unique_ptr never calls the deleter on null, so a failed create is not passed to a
// destroy function.
template <auto Free> struct FreeWith {
    // The templated call operator lets one functor serve every handle type whose free function
    // takes that pointer.
    template <class T> void operator()(T* handle) const noexcept { Free(handle); }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, FreeWith<cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, FreeWith<cairo_destroy>>;
using CairoRegion = std::unique_ptr<cairo_region_t, FreeWith<cairo_region_destroy>>;
using CairoFontFace = std::unique_ptr<cairo_font_face_t, FreeWith<cairo_font_face_destroy>>;
using CairoScaledFont = std::unique_ptr<cairo_scaled_font_t, FreeWith<cairo_scaled_font_destroy>>;
using CairoFontOptions =
    std::unique_ptr<cairo_font_options_t, FreeWith<cairo_font_options_destroy>>;
using FcPatternHandle = std::unique_ptr<FcPattern, FreeWith<FcPatternDestroy>>;
using FcObjectSetHandle = std::unique_ptr<FcObjectSet, FreeWith<FcObjectSetDestroy>>;
using FcFontSetHandle = std::unique_ptr<FcFontSet, FreeWith<FcFontSetDestroy>>;

} // namespace KYTGUI
