/*
 * Creates the topic fonts the first time each is asked for and caches one per cut, plus one
 * heading font. Text is measured by selecting the chosen font into the DC for each query and then
 * restoring the previous one. The screen's set uses fixed pixel sizes and never deletes its fonts.
 * A set built for another resolution scales the sizes and deletes what it made.
 */
#include "topic_fonts.h"

namespace winhelp {

namespace {

// The screen's sizes are pixels at this resolution.
constexpr int kScreenPixelsPerInch = 96;

HFONT make_font(int height, bool bold, bool italic) {
    // A negative height asks for the character height in device pixels, not the cell height.
    return CreateFont(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? 1 : 0, 0, 0,
                      ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Helv");
}

}  // namespace

TopicFonts& TopicFonts::get() {
    static TopicFonts fonts;
    return fonts;
}

// Sizes are scaled with rounding: at 300 pixels per inch the body is (3900 + 48) / 96 = 41 and the
// heading is (5100 + 48) / 96 = 53.
TopicFonts::TopicFonts(int pixels_per_inch)
    : body_height_((13 * pixels_per_inch + kScreenPixelsPerInch / 2) / kScreenPixelsPerInch),
      heading_height_((17 * pixels_per_inch + kScreenPixelsPerInch / 2) / kScreenPixelsPerInch),
      owned_(true) {}

TopicFonts::~TopicFonts() {
    if (!owned_) return;
    for (HFONT f : body_)
        if (f) DeleteObject(f);
    if (heading_) DeleteObject(heading_);
}

HFONT TopicFonts::font(const TextStyle& style) {
    if (style.heading) {
        if (!heading_) heading_ = make_font(heading_height_, true, false);
        return heading_;
    }
    // Bold sets bit 0 and italic sets bit 1, which matches the order of body_. Headings ignore
    // both and always use the single bold heading font.
    const int cut = (style.bold ? 1 : 0) + (style.italic ? 2 : 0);
    if (!body_[cut]) body_[cut] = make_font(body_height_, style.bold, style.italic);
    return body_[cut];
}

int DcMeasure::width(std::string_view text, const TextStyle& style) {
    if (text.empty()) return 0;
    HGDIOBJ old = SelectObject(hdc_, fonts_.font(style));
    SIZE size{};
    GetTextExtentPoint(hdc_, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(hdc_, old);
    return size.cx;
}

int DcMeasure::line_height(const TextStyle& style) {
    HGDIOBJ old = SelectObject(hdc_, fonts_.font(style));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc_, &tm);
    SelectObject(hdc_, old);
    // Adds spacing below the line: 4 pixels for a heading, 1 for body text.
    return tm.tmHeight + tm.tmExternalLeading + (style.heading ? 4 : 1);
}

}  // namespace winhelp
