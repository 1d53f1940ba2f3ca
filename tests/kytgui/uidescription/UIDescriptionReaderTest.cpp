// Reading descriptions: element rules, refusals, hostile documents, built-in entries and the
// lookups by name.
#include "kytgui/CNinePartTiledBitmap.h"
#include "kytgui/CView.h"
#include "kytgui/uidescription/UIDescription.h"
#include "kytgui/uidescription/UIDescriptionParser.h"
#include "kytgui/uidescription/UITypedNodes.h"
#include "tests/kytgui/uidescription/UIDescriptionTestSupport.h"

#include <gtest/gtest.h>

namespace KYTGUI::Test {
namespace {

TEST(UIDescriptionReader, RefusesDocumentsThatBreakTheElementRules) {
    // Each document breaks one rule: an unknown root, an unknown section, a font inside bitmaps, a
    // bitmap among colours, a tag that is not control-tag, a template inside a view list, an
    // unclosed element, a mismatched closing tag, text that is not XML, and an empty document.
    const char* refused[] = {
        "<other-root/>",
        "<kytgui-ui-description><views/></kytgui-ui-description>",
        "<kytgui-ui-description><bitmaps><font name=\"x\"/></bitmaps></kytgui-ui-description>",
        "<kytgui-ui-description><colors><color/><bitmap/></colors></kytgui-ui-description>",
        "<kytgui-ui-description><control-tags><tag/></control-tags></kytgui-ui-description>",
        "<kytgui-ui-description-view-list><template/></kytgui-ui-description-view-list>",
        "<kytgui-ui-description><template>",
        "<kytgui-ui-description><fonts></colors></kytgui-ui-description>",
        "not xml at all",
        "",
    };
    // Each document is read from memory through descriptionOf, and each must make parseDescription
    // return false.
    for (const char* xml : refused)
        EXPECT_FALSE(descriptionOf(xml)->parseDescription()) << xml;
}

TEST(UIDescriptionReader, AcceptsSectionsTemplatesCustomAndViewLists) {
    // The content below a template is not checked while reading, so unknown elements pass. A view
    // list accepts view and custom children.
    const char* accepted[] = {
        "<kytgui-ui-description version=\"7\"><bitmaps/><fonts/><colors/><control-tags/>"
        "<template name=\"a\"><anything><goes/></anything></template>"
        "<custom><attributes name=\"w\" x=\"1\"/></custom></kytgui-ui-description>",
        "<kytgui-ui-description-view-list><view class=\"CView\"/><custom/>"
        "</kytgui-ui-description-view-list>",
        // Junk after the document element is tolerated.
        "<kytgui-ui-description/><trailing/>",
    };
    for (const char* xml : accepted)
        EXPECT_TRUE(descriptionOf(xml)->parseDescription()) << xml;
}

TEST(UIDescriptionReader, IgnoresTextAndComments) {
    // Text and comments are placed before the section, inside it and after the colour, so any that
    // were kept would show up as extra children.
    auto d = descriptionOf(documentWith(
        "text<!-- a comment --><colors>more text<color name=\"c\" rgb=\"#010203\"/><!--x-->"
        "</colors>"));
    ASSERT_TRUE(d->parseDescription());
    UINode* colors = d->findSection("colors");
    // The colour must be the first child, which shows that no text or comment node came before it.
    EXPECT_EQ(colors->children().at(0)->nameAttribute(), "c");
    // Three channels given without alpha come out fully opaque.
    EXPECT_EQ(d->lookupColor("c"), (RgbaColor{1, 2, 3, 255}));
}

TEST(UIDescriptionReader, RefusesHostileDocumentsWithoutCrashing) {
    // Five thousand nested view elements that are never closed. The test only requires a refusal
    // and no crash.
    std::string deep = "<kytgui-ui-description><template name=\"t\">";
    for (int i = 0; i < 5000; ++i)
        deep += "<view>";
    // The attribute value is one character longer than the reader's limit.
    std::string huge = documentWith("<custom><attributes name=\"" +
                                    std::string(kMaxUIAttributeLength + 1, 'x') + "\"/></custom>");
    // Nested entities: b expands to eight copies of a, and the attribute uses b.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE kytgui-ui-description ["
                         "<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                         "<kytgui-ui-description><custom><attributes name=\"&b;\"/></custom>"
                         "</kytgui-ui-description>";
    // An external entity that names a file on the system, used as the body of the document.
    std::string external = "<?xml version=\"1.0\"?><!DOCTYPE kytgui-ui-description ["
                           "<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                           "<kytgui-ui-description>&e;</kytgui-ui-description>";
    // Only the first 80 characters go into the failure message, which keeps the 5000-element
    // document out of the output.
    for (const std::string* xml : {&deep, &huge, &laughs, &external})
        EXPECT_FALSE(descriptionOf(*xml)->parseDescription()) << xml->substr(0, 80);
}

TEST(UIDescriptionReader, ReadsDocumentsLongerThanOneChunk) {
    // Two thousand control-tag elements make up the body. The last one, named tag1999, carries tag
    // 1999.
    std::string tags;
    for (int i = 0; i < 2000; ++i)
        tags += "<control-tag name=\"tag" + std::to_string(i) + "\" tag=\"" + std::to_string(i) +
                "\"/>";
    auto d = descriptionOf(documentWith("<control-tags>" + tags + "</control-tags>"));
    // This guards the test itself. The body must be more than two 32768-byte chunks long, so the
    // reader has to cross chunk boundaries.
    ASSERT_GT(tags.size(), 2u * 32768);
    ASSERT_TRUE(d->parseDescription());
    // If the last tag is found, nothing was lost at a chunk boundary.
    EXPECT_EQ(d->lookupTag("tag1999"), 1999);
}

TEST(UIDescriptionReader, KeepsWhatWasReadBeforeARefusal) {
    // The template comes before the unknown element, so it is read in before the refusal happens.
    auto d = descriptionOf(documentWith("<template name=\"early\"/><bogus/>"));
    EXPECT_FALSE(d->parseDescription());
    // Instantiating the template still works on the partly read tree.
    auto early = Shared<CView>::adopt(d->instantiateTemplate("early", nullptr));
    EXPECT_NE(early.get(), nullptr);
    EXPECT_EQ(d->lookupColor("~ BlackCColor"), std::nullopt); // no built-ins after a refusal
}

TEST(UIDescriptionReader, AddsBuiltInColoursAndFontsMarkedBuiltIn) {
    // Even an empty body receives the built-in colours and fonts. Their names start with "~ ".
    auto d = descriptionOf(documentWith(""));
    ASSERT_TRUE(d->parseDescription());
    // The built-in transparent colour is white with zero alpha.
    EXPECT_EQ(d->lookupColor("~ TransparentCColor"), (RgbaColor{255, 255, 255, 0}));
    EXPECT_EQ(d->lookupColor("~ GreyCColor"), (RgbaColor{127, 127, 127, 255}));
    CFont* symbol = d->lookupFont("~ SymbolFont");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->size(), 13);
    EXPECT_EQ(symbol->style(), kFontNormal);
    // The built-in entries are real nodes in the sections, flagged as built-in. The writer tests
    // show that flagged nodes are left out when writing.
    EXPECT_TRUE(d->findNamedNode("colors", "~ RedCColor")->isBuiltIn());
    EXPECT_TRUE(d->findNamedNode("fonts", "~ NormalFontVeryBig")->isBuiltIn());
}

TEST(UIDescriptionReader, ColoursApplyChannelsThenRgbThenRgba) {
    // Red, green, blue and alpha are applied first. Then rgb replaces all four, so the alpha of 40
    // becomes 255. Then rgba replaces all four again. A colour with none of these attributes is
    // opaque white.
    auto d = descriptionOf(
        documentWith("<colors><color name=\"plain\"/>"
                     "<color name=\"channels\" red=\"10\" green=\"20\" blue=\"30\" alpha=\"40\"/>"
                     "<color name=\"rgb\" red=\"10\" alpha=\"40\" rgb=\"#112233\"/>"
                     "<color name=\"rgba\" rgb=\"#112233\" rgba=\"#44556677\"/>"
                     "<color name=\"#00ff00\" rgb=\"#0000ff\"/></colors>"));
    ASSERT_TRUE(d->parseDescription());
    const struct {
        const char* name;
        std::optional<RgbaColor> color;
    } cases[] = {
        {"plain", RgbaColor{255, 255, 255, 255}},
        {"channels", RgbaColor{10, 20, 30, 40}},
        {"rgb", RgbaColor{0x11, 0x22, 0x33, 255}},
        {"rgba", RgbaColor{0x44, 0x55, 0x66, 0x77}},
        {"#00ff00", RgbaColor{0, 0, 255, 255}}, // names are looked up first
        {"#ff000080", RgbaColor{255, 0, 0, 128}},
        {"ff0000", std::nullopt},
        {"missing", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d->lookupColor(c.name), c.color) << c.name;
    // The reverse lookup returns the name of the colour with that value. A value that no colour
    // has gives the empty string.
    EXPECT_EQ(d->colorName({0x11, 0x22, 0x33, 255}), "rgb");
    EXPECT_EQ(d->colorName({1, 1, 1, 1}), "");
}

TEST(UIDescriptionReader, FontsTakeSizeStyleAndTheFirstInstalledAlternative) {
    // The test needs the Liberation Sans and Liberation Serif families installed on the machine.
    auto d = descriptionOf(documentWith(
        "<fonts><font name=\"plain\" font-name=\"Liberation Sans\"/>"
        "<font name=\"styled\" font-name=\"Liberation Sans\" size=\"20\" bold=\"true\" "
        "italic=\"true\" underline=\"false\" strike-through=\"true\"/>"
        "<font name=\"alt\" font-name=\"No Such Family\" "
        "alternative-font-names=\"Neither This, Liberation Serif, Liberation Sans\"/>"
        "<font name=\"none\" font-name=\"No Such Family\" alternative-font-names=\"Nor This\"/>"
        "<font name=\"nameless\" size=\"9\"/></fonts>"));
    ASSERT_TRUE(d->parseDescription());
    CFont* plain = d->lookupFont("plain");
    ASSERT_NE(plain, nullptr);
    // With no size and no style attributes, a font is 12 points and normal.
    EXPECT_EQ(plain->size(), 12);
    EXPECT_EQ(plain->style(), kFontNormal);
    EXPECT_EQ(d->lookupFont("plain"), plain); // cached
    // Each style attribute set to true adds its flag, and underline set to false adds none. Size
    // 20 overrides the default.
    EXPECT_EQ(d->lookupFont("styled")->size(), 20);
    EXPECT_EQ(d->lookupFont("styled")->style(), kFontBold | kFontItalic | kFontStrikeThrough);
    // "Neither This" is not installed, so the next name in the list, Liberation Serif, is chosen,
    // even though Liberation Sans comes later and is also installed.
    EXPECT_EQ(d->lookupFont("alt")->family(), "Liberation Serif");
    // When no alternative is installed, the font keeps the family given in font-name.
    EXPECT_EQ(d->lookupFont("none")->family(), "No Such Family");
    // A font node without font-name gives no font at all.
    EXPECT_EQ(d->lookupFont("nameless"), nullptr);
    EXPECT_EQ(d->lookupFont("missing"), nullptr);
    EXPECT_EQ(d->fontName(d->lookupFont("styled")), "styled");
}

TEST(UIDescriptionReader, TagsAreCodesOrDecimalsAndMissingOnesAreMinusOne) {
    // A quoted tag is a four-character code. Text that starts with digits is read up to the first
    // non-digit. Anything else counts as no tag.
    auto d = descriptionOf(documentWith(
        "<control-tags><control-tag name=\"code\" tag=\"'abcd'\"/>"
        "<control-tag name=\"twelve\" tag=\"12ab\"/><control-tag name=\"bad\" tag=\"x\"/>"
        "</control-tags><template name=\"t\" class=\"CView\"/>"));
    ASSERT_TRUE(d->parseDescription());
    // The letters 'a' 'b' 'c' 'd' are packed high byte first: 0x61626364 = 1633837924.
    EXPECT_EQ(d->lookupTag("code"), 1633837924);
    EXPECT_EQ(d->lookupTag("twelve"), 12);
    EXPECT_EQ(d->lookupTag("bad"), -1);
    EXPECT_EQ(d->lookupTag("missing"), -1);
    EXPECT_EQ(d->tagName(12), "twelve");
}

TEST(UIDescriptionReader, SectionsAndCustomAttributesAreCreatedOnRequest) {
    // Custom attributes are looked up by name. When the second argument is false, a missing entry
    // gives null. When it is true, the entry is created, and the same object is returned on later
    // calls.
    auto d = descriptionOf(documentWith("<custom><attributes name=\"window\" x=\"4\"/></custom>"));
    ASSERT_TRUE(d->parseDescription());
    EXPECT_EQ(*d->customAttributes("window", false)->get("x"), "4");
    EXPECT_EQ(d->customAttributes("other", false), nullptr);
    UIAttributes* created = d->customAttributes("other", true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(d->customAttributes("other", false), created);
    // Lookups leave the tree alone, so a caller may look up while walking it.
    std::size_t sections = d->rootNode()->children().size();
    EXPECT_EQ(d->lookupBitmap("b"), nullptr);
    EXPECT_EQ(d->lookupTag("t"), -1);
    EXPECT_EQ(d->tagName(3), "");
    EXPECT_EQ(d->rootNode()->children().size(), sections);
    // The document has no bitmaps section, yet findSection yields one. The second call returns the
    // same node, and it has no children.
    UINode* section = d->findSection("bitmaps");
    EXPECT_EQ(d->findSection("bitmaps"), section);
    EXPECT_TRUE(section->children().empty());
}

TEST(UIDescriptionReader, BitmapsComeFromResourcesByPathAndAreCached) {
    // The bitmaps are strip1140.png and two variants of it, one with nine-part offsets. One entry
    // names a file the resources lack, and one has no path.
    auto d = descriptionOf(documentWith(
        "<bitmaps><bitmap name=\"strip\" path=\"strip1140.png\"/>"
        "<bitmap name=\"gone\" path=\"missing.png\"/><bitmap name=\"pathless\"/>"
        "<bitmap name=\"frame\" path=\"strip1140.png\" nineparttiled-offsets=\"1, 2, 3, 4\"/>"
        "</bitmaps>"));
    ASSERT_TRUE(d->parseDescription());
    // Giving nine-part offsets makes the bitmap a CNinePartTiledBitmap, with the four numbers as
    // its offsets.
    auto* frame = dynamic_cast<CNinePartTiledBitmap*>(d->lookupBitmap("frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->offsets(), (ViewRect{1, 2, 3, 4}));
    CBitmap* strip = d->lookupBitmap("strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->height(), 1140);
    // The same pointer comes back on the second lookup, so the bitmap is loaded once and cached.
    EXPECT_EQ(d->lookupBitmap("strip"), strip);
    // A path the resources don't have still gives a bitmap object, but an empty one. A node
    // without a path gives none.
    EXPECT_TRUE(d->lookupBitmap("gone")->isEmpty());
    EXPECT_EQ(d->lookupBitmap("pathless"), nullptr);
    EXPECT_EQ(d->lookupBitmap("missing"), nullptr);
    EXPECT_EQ(d->bitmapName(strip), "strip");
}

TEST(UIDescriptionReader, ReadsOnceAndFromTheModulesResources) {
    // The document is read by resource name from the module, the same way the layout tests read
    // it.
    auto d = Shared<UIDescription>::adopt(new UIDescription(ResourceRef("tarsk.uidesc")));
    ASSERT_TRUE(d->parseDescription());
    UINode* root = d->rootNode();
    // Parsing a second time succeeds and keeps the same root node, so the document is read only
    // once.
    EXPECT_TRUE(d->parseDescription());
    EXPECT_EQ(d->rootNode(), root);
    EXPECT_EQ(d->lookupTag("global.max.voices"), 46);
    EXPECT_EQ(d->lookupColor("knob handle"), (RgbaColor{0xcd, 0x2c, 0x13, 0xff}));

    auto missing = Shared<UIDescription>::adopt(new UIDescription(ResourceRef("nothing.uidesc")));
    // A resource name the module doesn't have makes parsing fail. Lookups afterwards return null.
    EXPECT_FALSE(missing->parseDescription());
    EXPECT_EQ(missing->lookupBitmap("background"), nullptr);
}

} // namespace
} // namespace KYTGUI::Test
