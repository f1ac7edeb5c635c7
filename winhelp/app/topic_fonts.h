// The fonts of a topic, made when first used: body text in its four cuts and
// the larger bold of headings; and the measure of text in them. The screen's
// set lives for the program; a printer's is made at the printer's resolution
// and deleted with it.
#pragma once

#include "topic_layout.h"
#include "windows.h"

namespace winhelp {

class TopicFonts {
public:
    // The screen's fonts.
    static TopicFonts& get();
    // Fonts of the same sizes in points on a device of `pixels_per_inch`.
    explicit TopicFonts(int pixels_per_inch);
    ~TopicFonts();
    TopicFonts(const TopicFonts&) = delete;
    TopicFonts& operator=(const TopicFonts&) = delete;

    HFONT font(const TextStyle& style);

private:
    TopicFonts() = default;
    int body_height_ = 13;
    int heading_height_ = 17;
    bool owned_ = false;
    HFONT body_[4] = {};  // plain, bold, italic, bold italic
    HFONT heading_ = 0;
};

class DcMeasure : public TextMeasure {
public:
    explicit DcMeasure(HDC hdc, TopicFonts& fonts = TopicFonts::get()) : hdc_(hdc), fonts_(fonts) {}
    int width(std::string_view text, const TextStyle& style) override;
    int line_height(const TextStyle& style) override;

private:
    HDC hdc_;
    TopicFonts& fonts_;
};

}  // namespace winhelp
