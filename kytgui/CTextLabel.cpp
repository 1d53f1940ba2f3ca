// Labels and cutting their text to the space there is.
#include "kytgui/CTextLabel.h"

#include "kytgui/Utf8.h"

namespace KYTGUI {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuationByte(char c) {
    // In UTF-8 a continuation byte has the top bits 10, so masking with 0xC0 and comparing with
    // 0x80 finds it; the cuts below skip these so no character is split.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

CTextLabel::CTextLabel(const ViewRect& size, std::string text, CBitmap* background,
                       std::uint32_t style)
    : CTextLabel(size, nullptr, -1, std::move(text), background, style) {}

CTextLabel::CTextLabel(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                       std::string text, CBitmap* background, std::uint32_t style)
    : CParamDisplay(size, listener, tag, background, style), text_(std::move(text)) {}

CTextLabel::~CTextLabel() = default;

void CTextLabel::setText(std::string text) {
    // The same text marks nothing dirty.
    if (text == text_)
        return;
    text_ = std::move(text);
    markDirty(true);
}

void CTextLabel::setTruncation(TextTruncation truncation) {
    truncation_ = truncation;
    markDirty(true);
}

std::string CTextLabel::displayedText() const {
    const CFont* f = font();
    if (truncation_ == TextTruncation::none || !f)
        return text_;
    const double room = textRect().width();
    // Made valid before measuring, so the cutting below walks whole sequences.
    std::string text = toValidUtf8(text_);
    if (f->stringWidth(text) <= room)
        return text;
    // Drop one character at a time from the cut end until the rest and the ellipsis fit.
    while (!text.empty()) {
        if (truncation_ == TextTruncation::head) {
            // Starting at 1 drops the lead byte together with its continuation bytes: a three-byte
            // character at the front is erased as three bytes.
            std::size_t next = 1;
            while (next < text.size() && isContinuationByte(text[next]))
                ++next;
            text.erase(0, next);
        } else {
            // Walks back from the last byte to the lead byte of the last character and erases from
            // there.
            std::size_t last = text.size() - 1;
            while (last > 0 && isContinuationByte(text[last]))
                --last;
            text.erase(last);
        }
        const std::string shown = truncation_ == TextTruncation::head
                                      ? std::string(kEllipsis) + text
                                      : text + std::string(kEllipsis);
        if (f->stringWidth(shown) <= room)
            return shown;
    }
    // Even the ellipsis alone did not fit, so nothing is shown.
    return {};
}

} // namespace KYTGUI
