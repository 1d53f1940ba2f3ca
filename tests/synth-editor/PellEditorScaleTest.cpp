// Tarsk's editor on a screen that doubles it: the window and the size the host reads, the
// pictures drawn at twice their resolution, and clicks given in device pixels.
#include "tests/synth-editor/TarskEditorHost.h"

#include "kytgui/platform/PlatformWindowFactory.h"
#include "synth-editor/CDigit.h"
#include "tests/kytgui/Pixels.h"

#include <cairo.h>

#include <cstdlib>
#include <memory>

namespace Halvern {
namespace {

using namespace KYTGUI;

using Image = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Flushes pending drawing, then paints the surface into a new ARGB32 image. The SOURCE operator
// replaces pixels, alpha included, instead of blending them. The copy outlives the window that
// owns the original.
Image copyOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                          cairo_image_surface_get_width(surface),
                                          cairo_image_surface_get_height(surface)),
               &cairo_surface_destroy);
    cairo_t* cr = cairo_create(copy.get());
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

// How far the doubled region (moved by shift points), each 2 x 2 block averaged, lies from the
// plain one: the mean difference per colour channel, 0..255.
double meanDifference(cairo_surface_t* plain, cairo_surface_t* doubled, const ViewRect& r,
                      int shift = 0) {
    // For each logical point of r, the 2 x 2 device block at twice its coordinates is averaged and
    // compared with the plain pixel. Each point adds three channel differences, so the result is a
    // mean per channel.
    double total = 0;
    int count = 0;
    for (int y = int(r.top); y < int(r.bottom); ++y)
        for (int x = int(r.left); x < int(r.right); ++x) {
            int sum[3] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // shift moves the block by whole logical points, that is 2 * shift device
                    // pixels across. For example, point (10, 5) with shift 0 reads device pixels x
                    // 20..21, y 10..11.
                    const Test::Pixel p = Test::pixelAt(doubled, 2 * (x + shift) + dx, 2 * y + dy);
                    sum[0] += p.red;
                    sum[1] += p.green;
                    sum[2] += p.blue;
                }
            const Test::Pixel q = Test::pixelAt(plain, x, y);
            total += std::abs(sum[0] / 4.0 - q.red) + std::abs(sum[1] / 4.0 - q.green) +
                     std::abs(sum[2] / 4.0 - q.blue);
            count += 3;
        }
    return total / count;
}

// Whether some 2 x 2 block differs within itself: a picture scaled up smoothly, not by
// repeating pixels.
bool smoothlyScaled(cairo_surface_t* doubled, const ViewRect& r) {
    // Only the two top pixels of each block are compared. The first difference answers true, so a
    // region of one flat colour answers false.
    for (int y = int(r.top); y < int(r.bottom); ++y)
        for (int x = int(r.left); x < int(r.right); ++x)
            if (!(Test::pixelAt(doubled, 2 * x, 2 * y) == Test::pixelAt(doubled, 2 * x + 1, 2 * y)))
                return true;
    return false;
}

TEST(TarskEditorAtTwice, OpensTwiceAsLargeWithThePicturesAtTwiceTheirResolution) {
    // First opens at scale 1 to record where the regions are and what they look like. It then
    // reopens at twice the scale and compares.
    TarskEditorHost host;
    PellEditor& editor = host.editor();
    ASSERT_TRUE(editor.openEditor(nullptr));
    editor.idleEditor();
    std::vector<ViewRect> regions;
    for (const std::int32_t tag : std::initializer_list<std::int32_t>{
             ParameterId::cutoff, ParameterId::range1, ParameterId::mix1, ParameterId::noiseColor,
             ParameterId::channelProgram, PellEditor::kChannelUp, ParameterId::copy})
        regions.push_back(editor.control(tag)->frameRect());
    // The first LED is also a region to compare.
    regions.push_back(editor.ledList()[0]->frameRect());
    // A region given in logical points.
    regions.push_back({140, 20, 330, 60}); // the background's printing
    // The copy is taken before closing, because the backing image belongs to the window that
    // closeEditor removes.
    const Image plain = copyOf(editor.frame()->platformWindow()->backingImage());
    editor.closeEditor();

    editor.useWindowFactory(offscreenWindowFactory(2));
    ASSERT_TRUE(editor.openEditor(nullptr));
    editor.idleEditor();
    // The frame keeps its logical size, while the host is told device pixels: 765 * 2 = 1530 and
    // 338 * 2 = 676.
    EXPECT_EQ(editor.frame()->viewRect(), (ViewRect{0, 0, 765, 338})) << "in logical points";
    EditorRect* rect = nullptr;
    ASSERT_TRUE(editor.editorRect(&rect));
    EXPECT_EQ(rect->right, 1530);
    EXPECT_EQ(rect->bottom, 676);
    cairo_surface_t* doubled = editor.frame()->platformWindow()->backingImage();
    ASSERT_EQ(cairo_image_surface_get_width(doubled), 1530);
    ASSERT_EQ(cairo_image_surface_get_height(doubled), 676);
    for (const ViewRect& r : regions) {
        // An average of under 12 out of 255 per channel counts as the same picture.
        EXPECT_LT(meanDifference(plain.get(), doubled, r), 12)
            << "the same picture at " << r.left << "," << r.top;
        EXPECT_TRUE(smoothlyScaled(doubled, r)) << "at " << r.left << "," << r.top;
    }
    // The same comparison with the first region shifted six points must go above the threshold.
    // This shows the comparison can tell a misplaced picture apart.
    EXPECT_GT(meanDifference(plain.get(), doubled, regions[0], 6), 12)
        << "a knob drawn six points off would show";
    editor.closeEditor();
}

TEST(TarskEditorAtTwice, ClicksInDevicePixelsReachTheControlUnderThem) {
    TarskEditorHost host;
    host.editor().useWindowFactory(offscreenWindowFactory(2));
    ASSERT_TRUE(host.editor().openEditor(nullptr));
    host.editor().idleEditor();
    auto& window = *static_cast<OffscreenWindow*>(host.editor().frame()->platformWindow());
    // The centre in device pixels is 2 * (left + right) / 2, that is left + right.
    auto deviceCentre = [&](std::int32_t tag) {
        const ViewRect r = host.editor().control(tag)->frameRect();
        return std::pair{int(r.left + r.right), int(r.top + r.bottom)};
    };

    const auto [upX, upY] = deviceCentre(PellEditor::kChannelUp);
    // The offscreen window takes coordinates in device pixels and must halve them to reach the
    // control.
    window.mouseDownAt(upX, upY, kLeftButton);
    window.mouseUpAt(upX, upY, 0);
    // The channel-up button moves channel 1 to 2.
    EXPECT_EQ(host.channel(), 2);

    // The slider takes the value at the pointer: three quarters along, in device pixels.
    const ViewRect slider = host.editor().control(ParameterId::mix3)->frameRect();
    // x is three quarters along the slider in device pixels, and y is its vertical centre in
    // device pixels.
    const int x = int(2 * (slider.left + 0.75 * slider.width()));
    const int y = int(slider.top + slider.bottom);
    window.mouseDownAt(x, y, kLeftButton);
    window.mouseUpAt(x, y, 0);
    // A reference editor at scale 1 is clicked at the same point halved. Both editors must then
    // agree exactly on the value.
    const float atLogical = [&] {
        TarskEditorHost plain;
        EXPECT_TRUE(plain.editor().openEditor(nullptr));
        plain.editor().frame()->onMouseDown({x / 2.0, y / 2.0}, kLeftButton);
        plain.editor().frame()->onMouseUp({x / 2.0, y / 2.0}, 0);
        const float value = plain.editor().control(ParameterId::mix3)->currentValue();
        plain.editor().closeEditor();
        return value;
    }();
    EXPECT_EQ(host.editor().control(ParameterId::mix3)->currentValue(), atLogical);
    // Being above 0.6 shows the click landed past the middle, not at a rounded or default value.
    EXPECT_GT(atLogical, 0.6f);
    host.editor().closeEditor();
}

} // namespace
} // namespace Halvern
