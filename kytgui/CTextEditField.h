// The field a text edit opens over itself while the user types: the text with its caret and
// selection, scrolled so the caret stays in view. Drawn by the toolkit, no window of its own.
#pragma once

#include "kytgui/CDrawContext.h"
#include "kytgui/CFont.h"
#include "kytgui/CView.h"
#include "kytgui/RgbaColor.h"
#include "kytgui/TextEditBuffer.h"

namespace KYTGUI {

class CTextEditField : public CView {
public:
    // How the field looks: the look of the control it edits for.
    struct Look {
        Shared<CFont> font;
        RgbaColor fontColor;
        RgbaColor backColor; // drawn opaque: the field hides the control under it
        TextAlign alignment = TextAlign::left;
        ViewPoint textInset;
        bool antialias = true;
    };

    // Opens with the whole text selected, so typing replaces it.
    CTextEditField(const ViewRect& size, Look look, std::string_view text);

    const std::string& text() const { return buffer_.text(); }
    const TextEditBuffer& buffer() const { return buffer_; }

    // Characters, Backspace, Delete, Left, Right, Home, End (Shift extends the selection) and
    // Control-A; false for any other key.
    bool editWithKey(const EditorKeyCode& key);

    void drawView(CDrawContext& context) override;
    // Places the caret (Shift extends, a double click selects a word); a drag selects.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    std::int32_t handleMouseMoved(ViewPoint where, ButtonState state) override;
    std::int32_t handleMouseUp(ViewPoint where, ButtonState state) override;

    // The byte offset of the character boundary nearest to x (parent coordinates).
    std::size_t offsetAt(double x) const;
    // The x of a byte offset (parent coordinates).
    double xOfOffset(std::size_t offset) const;

    bool isClass(std::string_view name) const override {
        return name == "CTextEditField" || CView::isClass(name);
    }

protected:
    ~CTextEditField() override;

private:
    // Room for the text inside the view, and where the unscrolled text starts.
    ViewRect textArea() const;
    double textStart() const;
    double widthOf(std::size_t bytes) const;
    void scrollToCaret();
    void changed();

    Look look_;
    TextEditBuffer buffer_;
    double scroll_ = 0; // pixels of overlong text hidden at the left
    bool selecting_ = false;
};

} // namespace KYTGUI
