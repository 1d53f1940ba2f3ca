// Dispatch from the description's bitmap names to the drawings.
#include "tools/artwork/TarskArtwork.h"

#include "tools/artwork/TarskAbout.h"
#include "tools/artwork/TarskControls.h"
#include "tools/artwork/TarskPanel.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace Artwork {

// Each bitmap name maps to a drawing that receives only the file path. The lambdas capture layout
// and fonts by reference and are only called before this function returns.
std::vector<Bitmap> drawTarskArtwork(const UiLayout& layout, const FontBook& fonts) {
    using Draw = std::function<Bitmap(const std::string& file)>;
    const std::map<std::string, Draw> drawings{
        {"background", [&](const std::string& f) { return drawTarskPanel(layout, fonts, f); }},
        {"about", [&](const std::string& f) { return drawTarskAbout(layout, fonts, f); }},
        {"slider_handle", [&](const std::string& f) { return drawSliderHandle(fonts, f); }},
        {"left_right_switch_small",
         [&](const std::string& f) {
             // The two slide switches share one drawing and differ only in width and frame height.
             return drawSlideSwitch(fonts, "left_right_switch_small", f, 38, 17);
         }},
        {"left_right_switch_large",
         [&](const std::string& f) {
             return drawSlideSwitch(fonts, "left_right_switch_large", f, 52, 18);
         }},
        {"digits", [&](const std::string& f) { return drawDigits(fonts, f); }},
        {"button_up",
         [&](const std::string& f) { return drawArrowButton(fonts, "button_up", f, true); }},
        {"button_down",
         [&](const std::string& f) { return drawArrowButton(fonts, "button_down", f, false); }},
        {"push_button", [&](const std::string& f) { return drawPushButton(fonts, f); }},
        {"led", [&](const std::string& f) { return drawLed(fonts, f); }},
        {"knob", [&](const std::string& f) { return drawDialStrip(fonts, f); }},
        {"knob_range_waveform", [&](const std::string& f) { return drawSelectorStrip(fonts, f); }},
    };
    std::vector<Bitmap> bitmaps;
    std::set<std::string> drawn;
    // Bitmaps are drawn in the description's order, so the result follows that order.
    for (const UiBitmap& entry : layout.bitmaps()) {
        const auto found = drawings.find(entry.name);
        // A name the map lacks is an error, not a skipped entry.
        if (found == drawings.end())
            throw std::runtime_error("UI description names a bitmap with no drawing: " +
                                     entry.name);
        // insert reports false for a name already drawn, which catches duplicates.
        if (!drawn.insert(entry.name).second)
            throw std::runtime_error("UI description names bitmap " + entry.name + " twice");
        // The description's path becomes the Bitmap's file.
        bitmaps.push_back(found->second(entry.path));
    }
    // Afterwards every drawing must have been named, so the description and the map match one to
    // one.
    for (const auto& [name, draw] : drawings)
        if (!drawn.count(name))
            throw std::runtime_error("UI description has no bitmap named " + name);
    return bitmaps;
}

} // namespace Artwork
