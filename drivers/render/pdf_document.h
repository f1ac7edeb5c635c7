// A printed document drawn into PDF with cairo: pages of a fixed size, drawn
// in device units at the device's resolution (300 per inch, say), text in
// the screen's fonts (embedded in the file), lines and rectangles. The
// bytes go to an Output as the pages are done.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/render/output.h"
#include "drivers/render/paper.h"
#include "drivers/render/print_font.h"

namespace print_render {

enum class Outcome {
    kOk,
    kFailed,     // the output or cairo failed
    kOutOfDisk,  // the output's disk is full
};

// A colour as 0x00BBGGRR, the platform's COLORREF.
using Colour = std::uint32_t;

// A rectangle of device units, its right and bottom edges outside it.
struct Box {
    int left, top, right, bottom;
};

class PdfDocument {
public:
    // Starts a document whose PDF Title is `title` (ANSI bytes).
    PdfDocument(Output& output, std::string_view title, PageSize page, int dpi);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The page in device units.
    int width() const { return width_; }
    int height() const { return height_; }
    int dpi() const { return dpi_; }
    // Whether the current page has anything drawn (or was started).
    bool page_started() const { return page_started_; }
    // Starts a page (drawing starts one too).
    void begin_page() { page_started_ = true; }

    // Draws `text` with its cell's top left corner at (x, y); the glyphs sit
    // at the font's advances, or at `dx` (one advance per byte) when given.
    // Answers the width drawn.
    int text(int x, int y, std::string_view text, const FontSpec& font, Colour colour,
             const int* dx = nullptr);
    // A line `width` units wide from (x0, y0) to (x1, y1).
    void line(int x0, int y0, int x1, int y1, int width, Colour colour);
    // The rectangle from (left, top) to (right, bottom), the right and
    // bottom edges outside it: filled when `fill`, outlined `pen` units wide
    // when pen > 0.
    void rectangle(int left, int top, int right, int bottom, int pen, Colour pen_colour, bool fill,
                   Colour fill_colour);

    // Whether anything was drawn on the page within `box` (by its bounds).
    // White on an untouched part of the page changes nothing.
    bool touched(const Box& box) const;

    // Limits the drawing that follows to `boxes` until pop_clip().
    void push_clip(const std::vector<Box>& boxes);
    void pop_clip();

    // Ends the page; answers how the output took it.
    Outcome end_page();
    // Ends the document (an unfinished page is ended first; a document
    // without a page gets one blank page).
    Outcome finish();
    // Stops without finishing; nothing more is written.
    void abort();

    int pages() const { return pages_; }
    Outcome outcome() const;

private:
    static cairo_status_t write_bytes(void* closure, const unsigned char* data, unsigned length);
    void set_colour(Colour colour);
    void mark(int left, int top, int right, int bottom);

    Output& output_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int dpi_ = 300;
    std::vector<Box> drawn_;  // the bounds of what the page has
    int pages_ = 0;
    bool page_started_ = false;
    bool done_ = false;
    bool aborted_ = false;
};

}  // namespace print_render
