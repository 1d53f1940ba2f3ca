// The bass's strings and the table lookups the pictures share.
#include "tools/artwork/BassGeometry.h"

#include <cmath>
#include <stdexcept>

namespace Artwork::Bass {

using namespace Ostrelsx;

const BassControlRow& row(std::int32_t tag, std::int32_t kind) {
    for (const BassControlRow* r = bassControlTable; r->tag >= 0; ++r)
        if (r->tag == tag && r->kind == kind)
            return *r;
    throw std::logic_error("bass control table has no such row");
}

// The strings lie where the plectrum's tip touches the first and are spread evenly about the
// pickup's middle, so both slide along them.
std::array<double, kStrings> stringYs() {
    const double first = row(Parameter::kPick, ControlKind::kPickSlider).y + kPickTipY;
    const double middle =
        row(Parameter::kPickUp, ControlKind::kPickupSlider).y + kPickupBitmap.height / 2.0;
    const double spacing = 2 * (middle - first) / (kStrings - 1);
    std::array<double, kStrings> ys{};
    for (int i = 0; i < kStrings; ++i)
        ys[static_cast<std::size_t>(i)] = first + spacing * i;
    return ys;
}

// Thickest at the top.
void drawStrings(cairo_t* cr, double left, double right, double dy, bool withShadows) {
    const auto ys = stringYs();
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const double y = ys[i] + dy;
        const double width = 3.6 - 0.45 * static_cast<double>(i);
        if (withShadows) {
            cairo_move_to(cr, left, y + 2.5);
            cairo_line_to(cr, right, y + 2.5);
            cairo_set_line_width(cr, width + 1.5);
            setColour(cr, rgb(0x000000, 0.28));
            cairo_stroke(cr);
        }
        cairo_pattern_t* metal = cairo_pattern_create_linear(0, y - width / 2, 0, y + width / 2);
        cairo_pattern_add_color_stop_rgb(metal, 0, 0.55, 0.56, 0.58);
        cairo_pattern_add_color_stop_rgb(metal, 0.35, 0.96, 0.96, 0.95);
        cairo_pattern_add_color_stop_rgb(metal, 1, 0.32, 0.33, 0.35);
        cairo_set_source(cr, metal);
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        cairo_pattern_destroy(metal);
        // Winding: fine slanted marks along the string.
        if (i < 3) {
            cairo_set_line_width(cr, 0.5);
            setColour(cr, rgb(0x000000, 0.22));
            for (double x = std::ceil(left); x < right; x += 1.6) {
                cairo_move_to(cr, x, y - width / 2);
                cairo_line_to(cr, x + 0.8, y + width / 2);
            }
            cairo_stroke(cr);
        }
    }
}

} // namespace Artwork::Bass
