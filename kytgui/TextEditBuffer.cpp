// Caret movement, selection and edits on UTF-8 character boundaries.
#include "kytgui/TextEditBuffer.h"

#include "kytgui/Utf8.h"

#include <algorithm>

namespace KYTGUI {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte begins a character.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Letters, digits and everything beyond ASCII count as word characters.
bool isWordByte(char c) {
    // Lead and continuation bytes of a multibyte character are all at least 0x80, so every byte of
    // one character falls in the same class.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
           (u >= 'a' && u <= 'z') || u == '_';
}

// Only reached from type, which has already refused negatives, surrogates and values above
// U+10FFFF. For example, U+00E9 gives 0xC3 0xA9.
std::string encodeUtf8(std::int32_t cp) {
    std::string out;
    const auto u = static_cast<std::uint32_t>(cp);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

} // namespace

// caret_ can read text_.size() here because text_ is declared first and so is initialised first.
TextEditBuffer::TextEditBuffer(std::string_view text)
    : text_(toValidUtf8(text)), caret_(text_.size()), anchor_(caret_) {}

// Offsets past the end are clamped first; then it steps back over continuation bytes to the lead
// byte. In "aé" (61 C3 A9), 3 gives 1.
std::size_t TextEditBuffer::previousBoundary(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && isContinuationByte(text_[offset]))
        --offset;
    return offset;
}

// Mirror of previousBoundary. In "aé", 1 gives 3, and the end maps to itself.
std::size_t TextEditBuffer::nextBoundary(std::size_t offset) const {
    if (offset >= text_.size())
        return text_.size();
    ++offset;
    while (offset < text_.size() && isContinuationByte(text_[offset]))
        ++offset;
    return offset;
}

// An offset inside a character snaps back to its lead byte, so 2 in "aé" becomes 1 and the caret
// stays on a boundary.
void TextEditBuffer::placeCaret(std::size_t offset, bool extend) {
    offset = std::min(offset, text_.size());
    while (offset > 0 && offset < text_.size() && isContinuationByte(text_[offset]))
        --offset;
    caret_ = offset;
    if (!extend)
        anchor_ = offset;
}

void TextEditBuffer::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void TextEditBuffer::selectWordAt(std::size_t offset) {
    placeCaret(offset, false);
    if (text_.empty())
        return;
    // The character under the pointer decides the kind of run; past the end, the last one.
    const std::size_t at = caret_ < text_.size() ? caret_ : previousBoundary(caret_);
    const bool word = isWordByte(text_[at]);
    std::size_t start = at;
    // The run grows by whole characters in both directions while the class matches. For example,
    // "ab cd" at offset 1 selects 0 to 2.
    while (start > 0 && isWordByte(text_[previousBoundary(start)]) == word)
        start = previousBoundary(start);
    std::size_t end = at;
    while (end < text_.size() && isWordByte(text_[end]) == word)
        end = nextBoundary(end);
    anchor_ = start;
    caret_ = end;
}

void TextEditBuffer::moveLeft(bool extend) {
    // Without extend, a selection collapses to its left edge instead of moving one character
    // further.
    if (hasSelection() && !extend)
        placeCaret(selectionStart(), false);
    else
        placeCaret(previousBoundary(caret_), extend);
}

void TextEditBuffer::moveRight(bool extend) {
    if (hasSelection() && !extend)
        placeCaret(selectionEnd(), false);
    else
        placeCaret(nextBoundary(caret_), extend);
}

// With no selection, start equals end and nothing is erased; either way the caret and anchor end
// at the old start.
void TextEditBuffer::eraseSelection() {
    const std::size_t start = selectionStart();
    text_.erase(start, selectionEnd() - start);
    caret_ = anchor_ = start;
}

// Erasing first moves the caret to the selection's start, which is where the new text goes.
void TextEditBuffer::insert(std::string_view utf8) {
    eraseSelection();
    const std::string valid = toValidUtf8(utf8);
    text_.insert(caret_, valid);
    caret_ += valid.size();
    anchor_ = caret_;
}

bool TextEditBuffer::type(std::int32_t codePoint) {
    // Negative values fall under codePoint < 0x20 and are refused along with the C0 and C1
    // controls.
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (control || surrogate || codePoint > 0x10FFFF)
        return false;
    insert(encodeUtf8(codePoint));
    return true;
}

// Without a selection, the anchor moves back one character to make one. At offset 0 it stays put,
// so nothing is deleted.
void TextEditBuffer::deleteBackward() {
    if (!hasSelection())
        anchor_ = previousBoundary(caret_);
    eraseSelection();
}

// Like deleteBackward; at the end nextBoundary returns the caret itself and nothing is erased.
void TextEditBuffer::deleteForward() {
    if (!hasSelection())
        anchor_ = nextBoundary(caret_);
    eraseSelection();
}

} // namespace KYTGUI
