// The synthesizer's UI description read for what the artwork needs: the bitmap files and where
// every view of the editor's template sits.
#pragma once

#include "tools/artwork/PictureGeometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace Artwork {

struct UiBitmap {
    std::string name;
    std::string path; // file and resource name
};

struct UiView {
    std::string className;
    std::string controlTag;     // empty when the view has none
    std::string customViewName; // empty when the view has none
    std::string bitmap;         // the "bitmap" attribute, empty when absent
    Rect frame;                 // in the template's pixels
    int parent = -1;            // index into views(), -1 for the template itself
};

class UiLayout {
public:
    // Parses a document with the toolkit's reader; throws std::runtime_error with the reason
    // when the reader refuses it, the template is missing, or a position cannot be read.
    static UiLayout parse(std::string_view document, std::string_view templateName = "view");
    static UiLayout load(const std::string& path, std::string_view templateName = "view");

    // The "bitmaps" section in document order.
    const std::vector<UiBitmap>& bitmaps() const noexcept { return bitmaps_; }
    // The template first, then every view below it in document order.
    const std::vector<UiView>& views() const noexcept { return views_; }
    Rect bounds() const { return views_.front().frame; }

    // The view with that control tag; throws when there is none.
    const UiView& control(std::string_view tag) const;
    // The container that holds the view with that control tag.
    const UiView& groupOf(std::string_view tag) const;
    // Every view with that custom view name, in document order.
    std::vector<const UiView*> withCustomName(std::string_view name) const;

private:
    std::vector<UiBitmap> bitmaps_;
    std::vector<UiView> views_;
};

} // namespace Artwork
