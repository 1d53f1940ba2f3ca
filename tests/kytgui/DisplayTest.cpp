// Value displays and labels: their text, background styles, and where the text lands.
#include "kytgui/CTextLabel.h"
#include "tests/kytgui/ControlFixture.h"

namespace KYTGUI::Test {
namespace {

// The display's frame colour, set in SetUp.
constexpr Pixel kGreen{0, 255, 0, 255};

// A 100 x 20 display at (10, 10) with a blue back and a green frame, over the frame's black
// background.
class Display : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        display = add(new CParamDisplay({10, 10, 110, 30}));
        display->setBackColor({0, 0, 255, 255});
        display->setFrameColor({0, 255, 0, 255});
    }
    // First and last columns in rows 10..29 with a pixel that passes lit.
    template <class Lit> std::pair<int, int> inkColumns(Lit lit) {
        // An idle pass first, so the backing image shows the current state.
        frame->idleFrame();
        int first = -1, last = -1;
        // Columns are scanned left to right and each stops at its first lit pixel, so first keeps
        // the leftmost column with ink and last ends on the rightmost.
        for (int x = 0; x < 200; ++x) {
            for (int y = 10; y < 30; ++y) {
                if (lit(pixelAt(window().backingImage(), x, y))) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        // Both stay -1 when no pixel in rows 10..29 is lit.
        return {first, last};
    }
    // Bright red and green together pick out white text and rule out both the blue back and a red
    // shadow.
    static bool white(const Pixel& p) { return p.red > 128 && p.green > 128; }
    CParamDisplay* display = nullptr;
};

// With no conversion the value shows with two decimals. Setting a conversion changes the text at
// once, with no new value assigned.
TEST_F(Display, ShowsTheValueThroughTheConversionOrWithTwoDecimals) {
    display->assignValue(0.5f);
    EXPECT_EQ(display->displayedText(), "0.50");
    display->setMaximum(100);
    display->assignValue(42);
    EXPECT_EQ(display->displayedText(), "42.00");
    display->setConversion([](float v) { return std::to_string(int(v)) + " %"; }, nullptr);
    EXPECT_EQ(display->displayedText(), "42 %");
}

// The display spans x 10..109 and y 10..29. Style 0 gives a one-pixel green frame at every edge
// and blue inside. kParamNoFrame leaves the edge blue. kParam3DIn draws green only on the right
// and bottom edges, and kParam3DOut only on the left. A round rect leaves the corner (10, 10)
// black. Transparent and kParamNoDraw let the black behind show through.
TEST_F(Display, BackgroundFollowsTheStyle) {
    display->setFontColor({0, 0, 255, 255}); // the text vanishes into the back
    const struct {
        std::uint32_t style;
        bool transparent;
        int x, y;
        Pixel expected;
    } cases[] = {
        {0, false, 10, 20, kGreen},
        {0, false, 50, 12, kBlue},
        {0, false, 10, 10, kGreen},
        {kParamNoFrame, false, 10, 20, kBlue},
        {kParam3DIn, false, 10, 20, kBlue},
        {kParam3DIn, false, 50, 10, kBlue},
        {kParam3DIn, false, 109, 20, kGreen},
        {kParam3DIn, false, 50, 29, kGreen},
        {kParam3DOut, false, 10, 20, kGreen},
        {kParam3DOut, false, 109, 20, kBlue},
        {kParamRoundRect, false, 10, 10, kBlack},
        {kParamRoundRect, false, 10, 20, kGreen},
        {0, true, 50, 12, kBlack},
        {kParamNoDraw, false, 50, 12, kBlack},
    };
    for (const auto& c : cases) {
        display->setStyle(c.style);
        display->setTransparent(c.transparent);
        EXPECT_EQ(pixel(c.x, c.y), c.expected)
            << std::hex << c.style << " at " << std::dec << c.x << "," << c.y;
    }
    // The offset puts 20 strip rows above the view, so pixel (12, 12), two rows into the display,
    // shows strip row 22, which lies in frame 2 (rows 20..29).
    auto strip = loadBitmap("frames30.png");
    display->setStyle(0);
    display->setBackgroundBitmap(strip.get());
    display->setBackgroundOffset({0, 20});
    EXPECT_EQ(stripFrameOf(pixel(12, 12)), 2) << "a bitmap replaces fill and frame";
}

// The display spans x 10..110 and the inset is 5, so left text starts at 15, right text ends at
// 105, and centred text sits around 60.
TEST_F(Display, TextSitsInTheInsetRectAsAligned) {
    display->setStyle(kParamNoFrame);
    display->setBackColor({0, 0, 0, 255});
    display->setTextInset({5, 0});
    display->setConversion([](float) { return std::string("Wide text"); }, nullptr);
    const double width = display->font()->stringWidth("Wide text");
    const struct {
        TextAlign align;
        double start; // where the advance of the text begins
    } cases[] = {
        {TextAlign::left, 15},
        {TextAlign::right, 105 - width},
        {TextAlign::center, 60 - width / 2},
    };
    for (const auto& c : cases) {
        display->setHorizontalAlignment(c.align);
        const auto [first, last] = inkColumns(white);
        // Ink lies within the advance, give or take a glyph's side bearing.
        EXPECT_NEAR(first, c.start, 2) << int(c.align);
        EXPECT_NEAR(last + 1, c.start + width, 2) << int(c.align);
    }
    display->setStyle(kParamNoFrame | kParamNoText);
    // With kParamNoText nothing white is drawn at all.
    EXPECT_EQ(inkColumns(white).first, -1);
}

// No red appears until kParamShadowText is set. Then the red ink starts to the right of column 0
// and ends one column right of the white text's last column.
TEST_F(Display, ShadowTextLiesOnePixelRightAndDown) {
    display->setStyle(kParamNoFrame);
    display->setBackColor({0, 0, 0, 255});
    display->setShadowColor({255, 0, 0, 255});
    auto red = [](const Pixel& p) { return p.red > 128 && p.green < 64; };
    EXPECT_EQ(inkColumns(red).first, -1);
    display->setStyle(kParamNoFrame | kParamShadowText);
    const auto [shadowFirst, shadowLast] = inkColumns(red);
    const auto [first, last] = inkColumns(white);
    EXPECT_GT(shadowFirst, 0);
    EXPECT_EQ(shadowLast, last + 1);
}

// This test uses the shared fixture's frame directly, with a 60-pixel-wide label whose text is too
// wide to fit.
TEST_F(ControlTest, LabelsCutOverlongTextAtTheChosenEnd) {
    const std::string text = "A rather long program name";
    auto* label = add(new CTextLabel({0, 0, 60, 20}, text));
    const double room = 60;
    EXPECT_EQ(label->displayedText(), text) << "no truncation by default";
    const struct {
        TextTruncation mode;
        std::string starts;
        std::string ends;
    } cases[] = {
        {TextTruncation::head, "\xE2\x80\xA6", "name"},
        {TextTruncation::tail, "A ", "\xE2\x80\xA6"},
    };
    // Head truncation keeps the end ("name") and puts the marker first, while tail truncation
    // keeps "A " and ends with the marker. In both, the shown width lies between 30 and 60 pixels.
    for (const auto& c : cases) {
        label->setTruncation(c.mode);
        const std::string shown = label->displayedText();
        EXPECT_EQ(shown.rfind(c.starts, 0), 0u) << shown;
        EXPECT_EQ(shown.substr(shown.size() - c.ends.size()), c.ends) << shown;
        EXPECT_LE(label->font()->stringWidth(shown), room) << shown;
        EXPECT_GT(label->font()->stringWidth(shown), room / 2) << "cut no more than needed";
    }
    // Text that fits is shown whole even with truncation on.
    label->setText("Fits");
    EXPECT_EQ(label->displayedText(), "Fits");
}

} // namespace
} // namespace KYTGUI::Test
