// The fonts of the topic area, made once: body text in its four cuts and
// the larger bold of headings; and the measure of text in them.
#pragma once

#include "topic_layout.h"
#include "windows.h"

namespace winhelp {

class TopicFonts {
public:
    static TopicFonts& get();
    HFONT font(const TextStyle& style);

private:
    HFONT body_[4] = {};  // plain, bold, italic, bold italic
    HFONT heading_ = 0;
};

class DcMeasure : public TextMeasure {
public:
    explicit DcMeasure(HDC hdc) : hdc_(hdc) {}
    int width(std::string_view text, const TextStyle& style) override;
    int line_height(const TextStyle& style) override;

private:
    HDC hdc_;
};

}  // namespace winhelp
