// kyt-docs-pictures: the manual's drawn pictures, with cairo.
//
//   kyt-docs-pictures callouts IN.png OUT.png N:X:Y ...   numbered circles at editor pixels X, Y
//   kyt-docs-pictures bank OUT.png < LINES                 the factory bank on one page
//
// The bank's lines are "# Family" headings, each followed by "NUMBER<TAB>NAME" lines.
#include <cairo.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Radius, in picture pixels, of each numbered callout circle.
constexpr double kRadius = 9;

// The flush completes pending drawing before the PNG is written; on failure this only reports, and
// the caller still destroys the surface.
bool writePng(cairo_surface_t* surface, const char* path) {
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "kyt-docs-pictures: cannot write %s\n", path);
        return false;
    }
    return true;
}

// Centres the ink box rather than the advance: subtracting the bearings puts the glyphs' visible
// middle at (x, y). Example: text 10 wide with x_bearing 0.5 at x 50 starts at 44.5.
void centredText(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text.c_str());
}

int callouts(int argc, char** argv) {
    // argv[2] is the input, argv[3] the output and argv[4..] the callouts; main only requires argc
    // >= 4, so with no callouts the picture is copied unchanged.
    cairo_surface_t* picture = cairo_image_surface_create_from_png(argv[2]);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "kyt-docs-pictures: cannot read %s\n", argv[2]);
        return 1;
    }
    cairo_t* cr = cairo_create(picture);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 9);
    // Callouts are drawn in argument order, so later ones cover earlier ones where they overlap.
    for (int i = 4; i < argc; ++i) {
        int number = 0;
        double x = 0;
        double y = 0;
        // Only a result of 3 means all of N, X and Y were read; text after Y is ignored.
        if (std::sscanf(argv[i], "%d:%lf:%lf", &number, &x, &y) != 3) {
            std::fprintf(stderr, "kyt-docs-pictures: not N:X:Y: %s\n", argv[i]);
            return 2;
        }
        // Clears the current point left by the previous number's text, so the arc does not begin
        // with a line from it.
        cairo_new_path(cr);
        // 6.2832 is slightly more than 2π, so the arc closes into a full circle.
        cairo_arc(cr, x, y, kRadius, 0, 6.2832);
        cairo_set_source_rgb(cr, 1.0, 0.85, 0.1);
        // fill_preserve keeps the path so the same circle is then stroked in black.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        centredText(cr, std::to_string(number), x, y);
    }
    cairo_destroy(cr);
    const bool ok = writePng(picture, argv[3]);
    cairo_surface_destroy(picture);
    return ok ? 0 : 1;
}

int bank(const char* out) {
    std::vector<std::pair<std::string, std::vector<std::string>>> families;
    // Lines before the first heading and blank lines are dropped; "#" with no space after it
    // counts as a program line, not a heading.
    for (std::string line; std::getline(std::cin, line);) {
        if (line.rfind("# ", 0) == 0)
            families.push_back({line.substr(2), {}});
        else if (!line.empty() && !families.empty())
            families.back().second.push_back(line);
    }
    if (families.empty()) {
        std::fprintf(stderr, "kyt-docs-pictures: no families on standard input\n");
        return 2;
    }
    constexpr int kColumns = 4;
    constexpr double kColumnWidth = 200;
    constexpr double kLine = 14;
    constexpr double kMargin = 16;
    std::size_t longest = 0;
    for (const auto& family : families)
        longest = std::max(longest, family.second.size());
    // Families fill rows of four, left to right; rows is the quotient rounded up, so 9 families
    // give 3 rows.
    const int rows = (static_cast<int>(families.size()) + kColumns - 1) / kColumns;
    // Every block is as tall as the longest family plus two lines and 8 px, so the rows line up.
    // Example: a longest family of 16 gives 18 × 14 + 8 = 260 px.
    const double blockHeight = (static_cast<double>(longest) + 2) * kLine + 8;
    const int width = static_cast<int>(kMargin * 2 + kColumns * kColumnWidth);
    // The 24 px below the top margin hold the title.
    const int height = static_cast<int>(kMargin * 2 + 24 + rows * blockHeight);
    // RGB24 has no alpha, and the page is painted white before any text.
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 15);
    cairo_move_to(cr, kMargin, kMargin + 12);
    cairo_show_text(cr, "Tarsk factory programs");
    for (std::size_t f = 0; f < families.size(); ++f) {
        const double x = kMargin + static_cast<double>(f % kColumns) * kColumnWidth;
        // The family heading's baseline sits one line below its block's top; each program then
        // moves down by one more line.
        double y = kMargin + 24 + static_cast<double>(f / kColumns) * blockHeight + kLine;
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 0.6, 0.15, 0.05);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, families[f].first.c_str());
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const std::string& program : families[f].second) {
            y += kLine;
            const std::size_t tab = program.find('\t');
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, program.substr(0, tab).c_str());
            // Numbers sit at x and names 26 px to the right; a line without a tab prints whole at
            // x with nothing after it.
            cairo_move_to(cr, x + 26, y);
            cairo_show_text(cr, tab == std::string::npos ? "" : program.substr(tab + 1).c_str());
        }
    }
    cairo_destroy(cr);
    const bool ok = writePng(page, out);
    cairo_surface_destroy(page);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Any other command or argument count prints the usage and returns 2.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "callouts" && argc >= 4)
        return callouts(argc, argv);
    if (command == "bank" && argc == 3)
        return bank(argv[2]);
    std::fprintf(stderr, "usage: kyt-docs-pictures callouts IN.png OUT.png N:X:Y ...\n"
                         "       kyt-docs-pictures bank OUT.png < LINES\n");
    return 2;
}
