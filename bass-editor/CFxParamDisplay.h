// A value display of one effect parameter: it shows the effect's own text for the parameter,
// fetched afresh at every drawing, and hands typed text to the effect's own parser.
#pragma once

#include "kytgui/CTextEdit.h"

#include <cstdint>
#include <string>

class AudioEffectX;

namespace Ostrelsx {

class CFxParamDisplay : public KYTGUI::CTextEdit {
public:
    // tag is the effect parameter shown; effect is not owned and must outlive the display.
    // The text is cut to maxCharacters.
    CFxParamDisplay(const KYTGUI::ViewRect& size, KYTGUI::CControlListener* listener,
                    std::int32_t tag, KYTGUI::CBitmap* background,
                    KYTGUI::ViewPoint backgroundOffset, AudioEffectX* effect,
                    std::int32_t maxCharacters);

    // Nothing while the text field is open; otherwise the background and the effect's text.
    void drawView(KYTGUI::CDrawContext& context) override;
    // The value only decides when the display redraws; the text stays the effect's.
    void assignValue(float value) override;

    std::int32_t maxCharacters() const { return maxCharacters_; }

    bool isClass(std::string_view name) const override {
        return name == "CFxParamDisplay" || CTextEdit::isClass(name);
    }

protected:
    ~CFxParamDisplay() override;

    // Text that differs from the shown one is reported, then parsed by the effect; when the
    // effect takes it, the display takes the parameter's new value and reports again.
    void takeTypedText(const std::string& typed) override;

private:
    // The effect's text for the parameter, cut to maxCharacters.
    void fetchText();

    AudioEffectX* effect_;
    std::int32_t maxCharacters_;
};

} // namespace Ostrelsx
