// Reading control positions from a UI description: nested origins add up, and a document the
// generator cannot place controls from is refused with a reason.
#include "tools/artwork/UiLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Artwork::UiLayout;

// A container at (10, 20) holds the tune knob at (3.5, 4), a comment and an attribute element sit
// among the views, and a second template named "other" precedes the one named "view".
constexpr const char* kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<kytgui-ui-description version="1">
	<bitmaps>
		<bitmap name="knob" path="knob.png"/>
		<bitmap name="background" path="bmp00228.png"/>
	</bitmaps>
	<template class="CViewContainer" name="other" origin="0, 0" size="10, 10"/>
	<template class="CViewContainer" name="view" origin="0, 0" size="765, 338">
		<view class="CViewContainer" origin="10, 20" size="100, 100">
			<!-- a comment and text are ignored -->
			<view class="CAnimKnob" control-tag="tune" origin="3.5, 4" size="38, 38"/>
			<attribute id="abcd" value="x"/>
		</view>
		<view class="CControl" control-tag="global.max.voices" custom-view-name="digit2" origin="1, 2" size="29, 20"/>
	</template>
</kytgui-ui-description>
)";

TEST(UiLayout, PlacesNestedViewsInTemplatePixels) {
    const UiLayout layout = UiLayout::parse(kDocument);
    EXPECT_EQ(layout.bounds().width, 765);
    const Artwork::Rect tune = layout.control("tune").frame;
    // Origins add up: 10 + 3.5 gives 13.5, and 20 + 4 gives 24.
    EXPECT_DOUBLE_EQ(tune.x, 13.5);
    EXPECT_DOUBLE_EQ(tune.y, 24);
    EXPECT_DOUBLE_EQ(tune.width, 38);
    // The container holding the tune knob, at its own x of 10.
    EXPECT_DOUBLE_EQ(layout.groupOf("tune").frame.x, 10);
    EXPECT_EQ(layout.withCustomName("digit2").size(), 1u);
    ASSERT_EQ(layout.bitmaps().size(), 2u);
    EXPECT_EQ(layout.bitmaps()[0].name, "knob");
    EXPECT_EQ(layout.bitmaps()[1].path, "bmp00228.png");
    // Asking for a tag the document lacks throws.
    EXPECT_THROW(layout.control("cutoff"), std::runtime_error);
}

TEST(UiLayout, RefusesDocumentsItCannotPlaceControlsFrom) {
    // Replaces the first occurrence in its own copy of the text, so every case starts from the
    // intact document.
    const auto replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string document = kDocument;
    // Each case breaks one thing: the root name, the template named "view", an origin with one
    // number, a size with three, a size given as width, and a document cut in half.
    const std::string cases[] = {
        replace(document, "kytgui-ui-description version", "other-root version"),
        replace(document, "name=\"view\"", "name=\"views\""),
        replace(document, "origin=\"3.5, 4\"", "origin=\"3.5\""),
        replace(document, "size=\"38, 38\"", "size=\"38, 38, 1\""),
        replace(document, "size=\"29, 20\"", "width=\"29\""),
        document.substr(0, document.size() / 2),
    };
    for (const std::string& broken : cases)
        EXPECT_THROW(UiLayout::parse(broken), std::runtime_error) << broken;
}

} // namespace
