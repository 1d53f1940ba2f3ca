// Opening, feeding and closing the in-place field of a text edit.
#include "kytgui/CTextEdit.h"

#include "kytgui/CFrame.h"
#include "kytgui/CViewContainer.h"

namespace KYTGUI {

CTextEdit::CTextEdit(const ViewRect& size, CControlListener* listener, std::int32_t tag,
                     std::string text, CBitmap* background, std::uint32_t style)
    : CTextLabel(size, listener, tag, std::move(text), background, style) {
    // With kTextEditDoubleClick the edit does not want the focus, which keeps it out of the Tab
    // order.
    setWantsFocus(!(style & kTextEditDoubleClick));
}

CTextEdit::~CTextEdit() {
    if (field_ && field_->parentView())
        field_->parentView()->removeChild(field_.get());
}

void CTextEdit::setStyle(std::uint32_t style) {
    CTextLabel::setStyle(style);
    setWantsFocus(!(style & kTextEditDoubleClick));
}

void CTextEdit::assignValue(float value) {
    const float before = currentValue();
    CTextLabel::assignValue(value);
    // Only a real change rewrites the text, so assigning the current value again leaves the shown
    // text as it is.
    if (currentValue() != before)
        setText(valueText(currentValue()));
}

std::int32_t CTextEdit::handleMouseDown(ViewPoint, ButtonState state) {
    if (!isLeftButtonOnly(state))
        return kMouseNotHandled;
    // Without the double-click style any left click opens the field; with it, only a click
    // carrying kDoubleClick does.
    const bool opens = !(style() & kTextEditDoubleClick) || (state & kDoubleClick);
    // The field opens through focusGained, so a click on an edit that already has the focus
    // neither reopens nor resets it.
    if (opens && frame() && frame()->focusView() != this)
        frame()->setFocusView(this);
    return kMouseHandledDontTrack;
}

void CTextEdit::focusGained() {
    openField();
}

void CTextEdit::focusLost() {
    closeField(true);
}

void CTextEdit::openField() {
    CViewContainer* parent = parentView();
    // A parent is needed to hold the field and a frame for text input; an open field is never
    // replaced.
    if (isEditing() || !parent || !frame())
        return;
    CTextEditField::Look look{Shared<CFont>::retainOf(font()), fontColor(), backColor(),
                              horizontalAlignment(),           textInset(), antialias()};
    auto* field = new CTextEditField(viewRect(), std::move(look), text());
    field_ = Shared<CTextEditField>::retainOf(field);
    // The field takes the edit's own rect, so it covers the label exactly.
    parent->addChild(field); // above every sibling, as a window over the editor would be
    frame()->beginTextInput(this);
}

void CTextEdit::closeField(bool keep) {
    if (!field_)
        return;
    // Cleared first: removing the field or reporting may come back here.
    const Shared<CTextEditField> field = std::move(field_);
    // Text input ends before the field leaves its parent.
    if (CFrame* f = frame())
        f->endTextInput(this);
    if (CViewContainer* parent = field->parentView())
        parent->removeChild(field.get());
    // The label under the field is redrawn whether the text is kept or dropped.
    markDirty(true);
    if (keep)
        takeTypedText(field->text());
}

void CTextEdit::takeTypedText(const std::string& typed) {
    beginUserEdit();
    setText(typed);
    // Without a conversion only the text changes; a text that does not convert leaves the value as
    // it was, yet the change is still reported.
    if (textToValue()) {
        // If the value changes, assignValue replaces the typed text with the value's text: typing
        // "3" over a value of 1 stores 3 and shows it through valueText.
        if (const std::optional<float> value = textToValue()(typed))
            assignValue(*value);
    }
    reportValueChange();
    endUserEdit();
}

// Ending moves the focus away, and losing the focus closes the field.
void CTextEdit::endEditing(bool keep) {
    closeField(keep);
    if (CFrame* f = frame(); f && f->focusView() == this)
        f->setFocusView(nullptr);
}

std::int32_t CTextEdit::handleKeyDown(const EditorKeyCode& key) {
    if (!isEditing())
        return CTextLabel::handleKeyDown(key);
    // The strong reference keeps this edit alive while ending the edit, since reporting or moving
    // the focus may detach it.
    const Shared<CView> keep = Shared<CView>::retainOf(this);
    switch (key.virtualKey) {
    case VirtualKey::returnKey:
        endEditing(true);
        return kKeyHandled;
    case VirtualKey::escape:
        endEditing(false);
        return kKeyHandled;
    case VirtualKey::tab:
        // The next view's taking the focus closes this field; alone in the Tab order, it
        // just ends.
        if (CFrame* f = frame())
            f->advanceFocus(key.modifiers & kKeyShift);
        endEditing(true);
        return kKeyHandled;
    default:
        break;
    }
    // Kept to compare with, so keys that only move the caret or selection report nothing.
    const std::string before = field_->text();
    if (field_->editWithKey(key) && immediateTextChange_ && field_->text() != before)
        takeTypedText(field_->text());
    return kKeyHandled;
}

std::int32_t CTextEdit::handleKeyUp(const EditorKeyCode& key) {
    // While editing, key-ups are swallowed along with the key-downs.
    return isEditing() ? kKeyHandled : CTextLabel::handleKeyUp(key);
}

} // namespace KYTGUI
