// Cost of painting an editor-sized frame offscreen: everything at once (opening, the host's
// draw request) and a single changed control (a knob being turned), and of decoding artwork.
#include "kytgui/CControl.h"
#include "kytgui/CDrawContext.h"
#include "kytgui/CFont.h"
#include "kytgui/CFrame.h"
#include "kytgui/ImageDecoder.h"
#include "kytgui/platform/PlatformWindowFactory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace KYTGUI;

// Roughly what a drawn knob with a label costs: a disc, a pointer line, a value text.
class DrawnKnob : public CControl {
public:
    DrawnKnob(const ViewRect& size, CFont* font) : CControl(size), font_(font) {}
    // Draws a 30-unit-tall disc at the top of the control, then a 12-unit pointer from its centre.
    // The label is always "0.50", placed in the 14 units below the disc (44 - 30). The draw ends
    // by clearing the knob's dirty mark.
    void drawView(CDrawContext& context) override {
        const ViewRect r = viewRect();
        context.setFillColor({60, 60, 70, 255});
        context.setFrameColor({200, 200, 210, 255});
        context.drawEllipse({r.left, r.top, r.right, r.top + 30}, DrawStyle::filledAndStroked);
        // The value sweeps 270 degrees starting at 135 degrees. Value 0 points at 135 degrees, 0.5
        // at 270 degrees (straight up in screen coordinates) and 1 at 405 degrees.
        const double angle = 3 * std::numbers::pi / 4 + currentValue() * 3 * std::numbers::pi / 2;
        const ViewPoint centre{r.left + 15, r.top + 15};
        context.setLineWidth(2);
        context.drawLine(centre,
                         {centre.x + 12 * std::cos(angle), centre.y + 12 * std::sin(angle)});
        context.setFont(font_);
        context.drawString("0.50", {r.left, r.top + 30, r.right, r.bottom});
        markDirty(false);
    }

private:
    CFont* font_;
};

// Builds 96 knobs in 6 rows of 16, placed 47 units apart across and 54 down, starting at 10. The
// last column spans x 715..745 and the last row y 280..324, both inside the 765 by 338 frame.
struct Editor {
    Editor()
        : font(new CFont("Arial", 11)),
          frame(new CFrame({0, 0, 765, 338}, nullptr, nullptr, KYTGUI::createPlatformWindow)) {
        frame->setBackgroundColor({30, 30, 36, 255});
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 16; ++column) {
                const double x = 10 + column * 47;
                const double y = 10 + row * 54;
                auto* knob = new DrawnKnob({x, y, x + 30, y + 44}, font);
                frame->addChild(knob);
                knobs.push_back(knob);
            }
        }
        // Paints once while building, so the first full paint is not counted in any timed loop.
        frame->idleFrame();
    }
    // The frame is closed before the font reference is dropped, because every knob keeps the raw
    // font pointer.
    ~Editor() {
        frame->closeFrame();
        font->dropReference();
    }
    CFont* font;
    CFrame* frame;
    std::vector<DrawnKnob*> knobs;
};

void BM_FullFrameRedraw(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        // Repaints the frame's whole view rectangle each iteration, whether or not anything
        // changed.
        editor.frame->drawRect(editor.frame->viewRect());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullFrameRedraw)->Unit(benchmark::kMicrosecond);

void BM_OneControlChangedIdle(benchmark::State& state) {
    Editor editor;
    // Index 40 is row 2, column 8 (2 × 16 + 8), a knob away from the frame's edges.
    DrawnKnob* knob = editor.knobs[40];
    float value = 0;
    for (auto _ : state) {
        // Steps by 0.05 and goes back to 0 once the value passes 0.9, so every iteration assigns a
        // different value.
        value = value > 0.9f ? 0 : value + 0.05f;
        knob->assignValue(value);
        editor.frame->idleFrame();
    }
}
BENCHMARK(BM_OneControlChangedIdle)->Unit(benchmark::kMicrosecond);

// Paints a full editor and encodes its backing image as PNG through cairo's stream writer. The
// callback appends each chunk to the vector given as the closure and reports success so the writer
// continues.
std::vector<unsigned char> editorSizedPng() {
    Editor editor;
    editor.frame->drawRect(editor.frame->viewRect());
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(
        editor.frame->platformWindow()->backingImage(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

void BM_DecodeEditorSizedPng(benchmark::State& state) {
    // Encoded once outside the loop, so only decoding is timed; bytes processed is iterations ×
    // PNG size.
    const std::vector<unsigned char> png = editorSizedPng();
    for (auto _ : state) {
        CairoSurface image = decodeImage(png);
        benchmark::DoNotOptimize(image.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * png.size()));
}
BENCHMARK(BM_DecodeEditorSizedPng)->Unit(benchmark::kMicrosecond);

} // namespace
