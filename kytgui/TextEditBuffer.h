// One line of UTF-8 text being edited: the caret, the selection and the edits, always on
// character boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace KYTGUI {

class TextEditBuffer {
public:
    // Invalid UTF-8 is replaced; the caret goes to the end.
    explicit TextEditBuffer(std::string_view text = {});

    const std::string& text() const { return text_; }
    // Byte offsets. The selection runs between the anchor and the caret.
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }

    // extend keeps the anchor, so the selection grows or shrinks.
    void placeCaret(std::size_t offset, bool extend);
    void selectAll();
    // The run of word characters (or of other characters) around offset.
    void selectWordAt(std::size_t offset);
    // Without extend, a selection collapses to its edge on that side.
    void moveLeft(bool extend);
    void moveRight(bool extend);
    void moveHome(bool extend) { placeCaret(0, extend); }
    void moveEnd(bool extend) { placeCaret(text_.size(), extend); }

    // Replaces the selection; invalid UTF-8 is replaced.
    void insert(std::string_view utf8);
    // A code point typed; controls and non-characters are refused (false).
    bool type(std::int32_t codePoint);
    // Delete the selection, or the character before (after) the caret.
    void deleteBackward();
    void deleteForward();

    std::size_t previousBoundary(std::size_t offset) const;
    std::size_t nextBoundary(std::size_t offset) const;

private:
    void eraseSelection();

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
};

} // namespace KYTGUI
