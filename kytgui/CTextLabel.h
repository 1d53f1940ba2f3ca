// A display that shows a text of its own, cut at the head or the tail when it does not fit.
#pragma once

#include "kytgui/CParamDisplay.h"

#include <cstdint>
#include <string>

namespace KYTGUI {

enum class TextTruncation : std::int32_t { none = 0, head = 1, tail = 2 };

class CTextLabel : public CParamDisplay {
public:
    explicit CTextLabel(const ViewRect& size, std::string text = {}, CBitmap* background = nullptr,
                        std::uint32_t style = 0);

    // The text, cut to fit the text rect as the truncation mode says.
    std::string displayedText() const override;

    const std::string& text() const { return text_; }
    virtual void setText(std::string text);
    TextTruncation truncation() const { return truncation_; }
    void setTruncation(TextTruncation truncation);

    bool isClass(std::string_view name) const override {
        return name == "CTextLabel" || CParamDisplay::isClass(name);
    }

protected:
    CTextLabel(const ViewRect& size, CControlListener* listener, std::int32_t tag, std::string text,
               CBitmap* background, std::uint32_t style);
    ~CTextLabel() override;

private:
    std::string text_;
    TextTruncation truncation_ = TextTruncation::none;
};

} // namespace KYTGUI
