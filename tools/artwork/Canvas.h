// Drawing on a picture: a cairo context, text placed by its capitals, and a record of every text
// printed, so tests can check where the labels went.
#pragma once

#include "tools/artwork/FontBook.h"
#include "tools/artwork/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace Artwork {

// A text printed on a picture and the box its ink covers, in the picture's pixels.
struct Label {
    std::string text;
    Rect box;
};

struct TextStyle {
    Typeface typeface = Typeface::Label;
    double size = 7; // pixels per em
    Colour colour;
    double tracking = 0;       // extra pixels after each character
    Colour shadow{0, 0, 0, 0}; // drawn first, offset down and right, unless transparent
    double shadowOffset = 0.6;
};

enum class Align { Left, Centre, Right };

class Canvas {
public:
    Canvas(const Image& image, const FontBook& fonts);

    cairo_t* cr() const noexcept { return context_.get(); }

    // Prints one line. `at` is the point on the text's horizontal reference (its left edge,
    // centre or right edge) at half the height of its capitals, so texts of any size line up
    // with what they name. Honours the current transformation; answers the ink box in picture
    // pixels and records it as a label.
    Rect text(std::string_view text, const TextStyle& style, Point at, Align align = Align::Centre);

    // The advance width of a text, in user units.
    double textWidth(std::string_view text, const TextStyle& style) const;

    const std::vector<Label>& labels() const noexcept { return labels_; }

private:
    const FontBook& fonts_;
    ContextPtr context_;
    std::vector<Label> labels_;
};

// Paint helpers shared by every picture.
void setColour(cairo_t* cr, Colour colour);
void roundedRectangle(cairo_t* cr, Rect r, double radius);
void circle(cairo_t* cr, Point centre, double radius);
// A vertical gradient over [top, bottom] from one colour to another.
void fillVertical(cairo_t* cr, double top, double bottom, Colour from, Colour to);

} // namespace Artwork
