// The effect's value text in a display, and text entry through the effect's parser.
#include "bass-editor/CFxParamDisplay.h"

#include "protocol/AudioEffectX.h"

#include <algorithm>
#include <array>

namespace Ostrelsx {
namespace {

// Larger than any value text an effect writes, which hosts give room for.
constexpr std::size_t kValueTextRoom = 256;

} // namespace

CFxParamDisplay::CFxParamDisplay(const KYTGUI::ViewRect& size, KYTGUI::CControlListener* listener,
                                 std::int32_t tag, KYTGUI::CBitmap* background,
                                 KYTGUI::ViewPoint backgroundOffset, AudioEffectX* effect,
                                 std::int32_t maxCharacters)
    : CTextEdit(size, listener, tag, {}, background, 0), effect_(effect),
      maxCharacters_(std::clamp<std::int32_t>(maxCharacters, 0, kValueTextRoom - 1)) {
    setBackgroundOffset(backgroundOffset);
}

CFxParamDisplay::~CFxParamDisplay() = default;

void CFxParamDisplay::fetchText() {
    if (!effect_)
        return;
    std::array<char, kValueTextRoom> text{};
    effect_->copyParameterValueText(tag(), text.data());
    text[static_cast<std::size_t>(maxCharacters_)] = '\0';
    setText(text.data());
}

void CFxParamDisplay::drawView(KYTGUI::CDrawContext& context) {
    fetchText();
    if (!isEditing())
        CTextEdit::drawView(context);
    markDirty(false);
}

void CFxParamDisplay::assignValue(float value) {
    CTextLabel::assignValue(value);
    fetchText();
}

void CFxParamDisplay::takeTypedText(const std::string& typed) {
    if (typed == text())
        return; // the same text again asks nothing of the effect
    beginUserEdit();
    setText(typed);
    reportValueChange();
    // The parser takes a writable string.
    std::string parsed = typed;
    if (effect_ && effect_->parseParameterText(tag(), parsed.data())) {
        assignValue(effect_->readParameter(tag()));
        reportValueChange();
    }
    endUserEdit();
}

} // namespace Ostrelsx
