// Writing descriptions: layout, escaping, built-ins left out, the resource script, and the
// round trip of the synthesizer's document.
#include "kytgui/uidescription/UIDescription.h"
#include "resources/ResourceLookup.h"
#include "tests/kytgui/uidescription/UIDescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace KYTGUI::Test {
namespace {

std::string written(UIDescription& d) {
    // The writer streams into a string, so the tests can compare the whole output.
    std::ostringstream out;
    d.writeDescription(out);
    return out.str();
}

std::string fileText(const std::filesystem::path& path) {
    // The file is opened in binary mode so the "\r" separators of the resource script are compared
    // exactly as written. A file that can't be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Same element names, attributes and children, built-in entries left aside.
void expectSameTree(const UINode& a, const UINode& b, const std::string& where = "") {
    // The path builds up as it descends, for example "/kytgui-ui-description/colors", which shows
    // where a mismatch was found.
    std::string here = where + "/" + a.name();
    ASSERT_EQ(a.name(), b.name()) << here;
    // The attribute sets are compared whole, names and values together.
    EXPECT_EQ(a.attributes(), b.attributes()) << here;
    std::vector<const UINode*> ac, bc;
    // Built-in entries are filtered out of both trees before comparing, so only nodes that came
    // from the documents take part.
    for (const auto& c : a.children())
        if (!c->isBuiltIn())
            ac.push_back(c.get());
    for (const auto& c : b.children())
        if (!c->isBuiltIn())
            bc.push_back(c.get());
    // A count mismatch stops the comparison at this level before the loop below indexes past the
    // shorter list.
    ASSERT_EQ(ac.size(), bc.size()) << here;
    for (std::size_t i = 0; i < ac.size(); ++i)
        expectSameTree(*ac[i], *bc[i], here);
}

TEST(UIDescriptionWriter, WritesIndentedSortedAttributesWithoutBuiltIns) {
    // The input has attributes out of order, an empty attribute and version 9.
    auto d = descriptionOf(
        "<kytgui-ui-description version=\"9\"><colors><color rgb=\"#010203\" name=\"c\"/>"
        "</colors><template size=\"1, 2\" name=\"t\" class=\"CView\" empty=\"\">"
        "<view class=\"CView\"/></template></kytgui-ui-description>");
    ASSERT_TRUE(d->parseDescription());
    // The writer emits version 1 and sorts attributes by name. It drops the empty attribute,
    // indents with tabs, and self-closes empty elements. It leaves out built-ins, and writes fonts
    // as an empty section because it holds only built-in fonts.
    EXPECT_EQ(written(*d), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<kytgui-ui-description version=\"1\">\n"
                           "\t<colors>\n"
                           "\t\t<color name=\"c\" rgb=\"#010203\"/>\n"
                           "\t</colors>\n"
                           "\t<template class=\"CView\" name=\"t\" size=\"1, 2\">\n"
                           "\t\t<view class=\"CView\"/>\n"
                           "\t</template>\n"
                           "\t<fonts/>\n"
                           "</kytgui-ui-description>\n");
}

TEST(UIDescriptionWriter, ViewListsKeepOnlyTheirViewsAndCustomData) {
    // In the view list the built-in colours exist, as the assert checks, but only the views appear
    // in the output.
    auto d = descriptionOf("<kytgui-ui-description-view-list><view class=\"CView\"/>"
                           "</kytgui-ui-description-view-list>");
    ASSERT_TRUE(d->parseDescription());
    ASSERT_NE(d->lookupColor("~ RedCColor"), std::nullopt);
    EXPECT_EQ(written(*d), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<kytgui-ui-description-view-list version=\"1\">\n"
                           "\t<view class=\"CView\"/>\n"
                           "</kytgui-ui-description-view-list>\n");
}

TEST(UIDescriptionWriter, EscapesMarkupCharactersAndReadsThemBack) {
    auto d = descriptionOf(documentWith(""));
    ASSERT_TRUE(d->parseDescription());
    // The text mixes the five markup characters, an already escaped "&amp;", a tab, a newline and
    // a carriage return.
    d->customAttributes("w", true)->set("text", "a&b<c>d'e\"f&amp;\tg\nh\r");
    std::string xml = written(*d);
    // The markup characters become entity references. Tab, newline and carriage return become
    // numeric references, and the existing "&amp;" is escaped again, so reading it back gives the
    // literal text.
    EXPECT_NE(xml.find("text=\"a&amp;b&lt;c&gt;d&apos;e&quot;f&amp;amp;&#9;g&#10;h&#13;\""),
              std::string::npos);
    auto again = descriptionOf(xml);
    ASSERT_TRUE(again->parseDescription());
    EXPECT_EQ(*again->customAttributes("w", false)->get("text"), "a&b<c>d'e\"f&amp;\tg\nh\r");
}

TEST(UIDescriptionWriter, SynthesizerDocumentRoundTrips) {
    // The round trip is checked three ways: write the synthesizer document, read that output back,
    // and compare both the trees and a second write.
    auto d = Shared<UIDescription>::adopt(new UIDescription(ResourceRef("tarsk.uidesc")));
    ASSERT_TRUE(d->parseDescription());
    std::string first = written(*d);
    // The built-in black colour must not appear among the written colours.
    EXPECT_EQ(first.find("~ BlackCColor\" rgba"), std::string::npos);

    auto again = descriptionOf(first);
    ASSERT_TRUE(again->parseDescription());
    expectSameTree(*d->rootNode(), *again->rootNode());
    // Writing the re-read tree must give exactly the same text as the first write.
    EXPECT_EQ(written(*again), first);

    // The document in the library was written by this writer: reading and writing keeps it.
    const Resources::Entry* original = Resources::find("DATA", "tarsk.uidesc");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(first, std::string(reinterpret_cast<const char*>(original->data), original->size));
}

class SaveListener : public IDependent {
public:
    // Every message the description sends to its dependents is recorded, in order.
    void dependencyChanged(IDependency&, std::string_view message) override {
        messages.emplace_back(message);
    }
    std::vector<std::string> messages;
};

TEST(UIDescriptionWriter, SavesTheFileAndTheResourceScript) {
    // Bitmap b has no path. The expected script lists only one.png and two.png.
    auto d = descriptionOf(documentWith(
        "<bitmaps><bitmap name=\"a\" path=\"one.png\"/><bitmap name=\"b\"/>"
        "<bitmap name=\"c\" path=\"two.png\"/></bitmaps>"));
    ASSERT_TRUE(d->parseDescription());
    SaveListener listener;
    d->addDependent(&listener);
    // The directory name includes gtest's random seed, so separate runs don't share files.
    auto dir = std::filesystem::temp_directory_path() /
               ("uidesc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    // With the second argument true, the resource script is saved too, next to the file. Only the
    // last extension is replaced, so "editor.v2.uidesc" gives "editor.v2.rc".
    ASSERT_TRUE(d->saveDescription((dir / "editor.v2.uidesc").string(), true));
    d->removeDependent(&listener);

    // Exactly one message reaches the listener during the save, the before-save notice.
    EXPECT_EQ(listener.messages, std::vector<std::string>{std::string(kMessageBeforeSave)});
    EXPECT_EQ(fileText(dir / "editor.v2.uidesc"), written(*d));
    // Each bitmap with a path becomes one script line: path, tab, space, PNG, then the quoted
    // path, ending in a carriage return.
    EXPECT_EQ(fileText(dir / "editor.v2.rc"),
              "one.png\t PNG \"one.png\"\rtwo.png\t PNG \"two.png\"\r");
    // A file in a directory that doesn't exist can't be written, and the save reports false.
    EXPECT_FALSE(d->saveDescription((dir / "no-such-dir" / "x.uidesc").string(), false));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace KYTGUI::Test
