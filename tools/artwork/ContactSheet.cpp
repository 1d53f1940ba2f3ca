// Row layout of the contact sheet.
#include "tools/artwork/ContactSheet.h"

#include <algorithm>
#include <string>

namespace Artwork {
namespace {

constexpr double kSheetWidth = 1600;
constexpr double kMargin = 24;
constexpr double kGap = 28;
constexpr double kCaption = 30;
// A strip taller than this is split into columns.
constexpr double kTallest = 420; // longer film strips are shown in columns of frames
constexpr double kColumnGap = 6;
const TextStyle kNameStyle{Typeface::Title, 11, rgb(0xf0f0f0)};
const TextStyle kCaptionStyle{Typeface::LabelLight, 9, rgb(0xc8c8c8)};

// Recorded in the layout pass and read back in the drawing pass, once the sheet's height is known.
struct Placement {
    const Bitmap* bitmap;
    Point at;          // top-left of the caption
    int perColumn = 1; // frames in one column
    int columns = 1;
};

// How many frames one column shows, and how many columns that takes.
std::pair<int, int> columnsOf(const Bitmap& b) {
    // A single-row bitmap or a short strip shows as one column with all its rows.
    if (b.rows < 2 || b.image.height() <= kTallest)
        return {b.rows, 1};
    const int frameHeight = b.image.height() / b.rows;
    // Integer division: a 1200-pixel strip of 30 rows has 40-pixel frames, so 10 frames fit in
    // each column, which takes 3 columns.
    const int perColumn = std::max(1, static_cast<int>(kTallest) / frameHeight);
    return {perColumn, (b.rows + perColumn - 1) / perColumn};
}

// Reads as "file  W x H", plus the frame count when there is more than one frame, plus the
// transparency kind.
std::string caption(const Bitmap& b) {
    std::string text =
        b.file + "  " + std::to_string(b.image.width()) + " x " + std::to_string(b.image.height());
    const int frames = b.columns * b.rows;
    if (frames > 1)
        text += "  " + std::to_string(frames) + " frames";
    // The palette note takes the place of the alpha note, so at most one of them is printed.
    if (b.kind == FileKind::IndexedPng)
        text += "  palette with transparency";
    else if (b.image.hasAlpha())
        text += "  alpha";
    return text;
}

void checkerboard(cairo_t* cr, Rect r) {
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    // The clip cuts the squares that run past the area's right or bottom edge.
    cairo_clip(cr);
    for (double y = r.y; y < r.bottom(); y += 6)
        for (double x = r.x; x < r.right(); x += 6) {
            // The parity of a cell's column plus its row picks the shade, so neighbouring squares
            // differ.
            const bool dark =
                (static_cast<int>((x - r.x) / 6) + static_cast<int>((y - r.y) / 6)) % 2;
            cairo_rectangle(cr, x, y, 6, 6);
            setColour(cr, dark ? rgb(0x8c8c8c) : rgb(0xb4b4b4));
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

} // namespace

Image drawContactSheet(const std::vector<const Bitmap*>& bitmaps, const FontBook& fonts) {
    std::vector<Placement> placements;
    double x = kMargin;
    double y = kMargin;
    double rowHeight = 0;
    // A one-pixel scratch canvas gives textWidth a context for measuring during layout; the labels
    // it records are thrown away.
    Image scratch(1, 1, false);
    Canvas measure(scratch, fonts);
    for (const Bitmap* b : bitmaps) {
        const auto [perColumn, columns] = columnsOf(*b);
        const double frameHeight = static_cast<double>(b->image.height()) / b->rows;
        const double shownWidth = columns * (b->image.width() + kColumnGap) - kColumnGap;
        const double shownHeight = columns > 1 ? perColumn * frameHeight : b->image.height();
        // A slot is as wide as its picture, its name or its caption, whichever is widest, so texts
        // never run into the next slot.
        const double width = std::max({shownWidth, measure.textWidth(b->name, kNameStyle),
                                       measure.textWidth(caption(*b), kCaptionStyle)});
        // A bitmap wraps to a new row only when it is not first in its row, so one wider than the
        // sheet still gets placed alone.
        if (x > kMargin && x + width > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placements.push_back({b, {x, y}, perColumn, columns});
        x += width + kGap;
        // The row is as tall as its tallest slot, caption band included.
        rowHeight = std::max(rowHeight, kCaption + shownHeight);
    }
    // The height is known only after every bitmap has been placed, so the drawing needs a second
    // pass.
    Image sheet(static_cast<int>(kSheetWidth), static_cast<int>(y + rowHeight + kMargin), false);
    Canvas canvas(sheet, fonts);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, sheet.width(), sheet.height());
    setColour(cr, rgb(0x3a3b3e));
    cairo_fill(cr);
    for (const Placement& p : placements) {
        const Bitmap& b = *p.bitmap;
        // Both y values are the half-cap-height points that Canvas::text aligns to, inside the
        // 30-pixel caption band.
        canvas.text(b.name, kNameStyle, {p.at.x, p.at.y + 6}, Align::Left);
        canvas.text(caption(b), kCaptionStyle, {p.at.x, p.at.y + 19}, Align::Left);
        const double frameHeight = static_cast<double>(b.image.height()) / b.rows;
        const double columnHeight = p.columns > 1 ? p.perColumn * frameHeight : b.image.height();
        for (int column = 0; column < p.columns; ++column) {
            // Column k shows source rows from k * columnHeight; the last column is cut to what
            // remains, e.g. 3 columns of 400 pixels for a 1200-pixel strip.
            const double sourceTop = column * columnHeight;
            const double height = std::min(columnHeight, b.image.height() - sourceTop);
            const Rect area{p.at.x + column * (b.image.width() + kColumnGap), p.at.y + kCaption,
                            static_cast<double>(b.image.width()), height};
            if (b.image.hasAlpha())
                checkerboard(cr, area);
            cairo_save(cr);
            cairo_rectangle(cr, area.x, area.y, area.width, area.height);
            cairo_clip(cr);
            // The surface is moved up by sourceTop so that this column's slice lands in the area,
            // and the clip hides the rest.
            cairo_set_source_surface(cr, b.image.surface(), area.x, area.y - sourceTop);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    return sheet;
}

} // namespace Artwork
