// A label the user can edit: taking the focus opens a text field over it; Return, Tab or a
// click elsewhere ends the edit and keeps the text, Escape drops it.
#pragma once

#include "kytgui/CTextEditField.h"
#include "kytgui/CTextLabel.h"

#include <cstdint>
#include <string>

namespace KYTGUI {

enum TextEditStyle : std::uint32_t {
    kTextEditDoubleClick = 0x2000, // only a double click opens the field
};

class CTextEdit : public CTextLabel {
public:
    CTextEdit(const ViewRect& size, CControlListener* listener = nullptr, std::int32_t tag = -1,
              std::string text = {}, CBitmap* background = nullptr, std::uint32_t style = 0);

    // A left click (a double click with kTextEditDoubleClick) takes the focus, which opens
    // the field.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override;
    // While the field is open every key is the field's.
    std::int32_t handleKeyDown(const EditorKeyCode& key) override;
    std::int32_t handleKeyUp(const EditorKeyCode& key) override;
    void focusGained() override;
    void focusLost() override;

    // A new value is shown through the value-to-text conversion, or "%2.2f".
    void assignValue(float value) override;
    // Text edits that open on a double click stay out of the Tab order.
    void setStyle(std::uint32_t style) override;

    bool isEditing() const { return field_.get() != nullptr; }
    // The open field, null while not editing.
    CTextEditField* field() const { return field_.get(); }

    // Every change of the field's text is stored and reported at once.
    bool immediateTextChange() const { return immediateTextChange_; }
    void setImmediateTextChange(bool immediate) { immediateTextChange_ = immediate; }

    bool isClass(std::string_view name) const override {
        return name == "CTextEdit" || CTextLabel::isClass(name);
    }

protected:
    ~CTextEdit() override;

    void openField();
    // keep: the field's text becomes the text (and the value through the text-to-value
    // conversion) and is reported; otherwise the edit is dropped.
    void closeField(bool keep);
    // The text typed, stored and reported as one user edit.
    virtual void takeTypedText(const std::string& typed);

private:
    void endEditing(bool keep);

    Shared<CTextEditField> field_;
    bool immediateTextChange_ = false;
};

} // namespace KYTGUI
