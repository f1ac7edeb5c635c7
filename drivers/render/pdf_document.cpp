/*
 * Draws a document with cairo onto a PDF surface whose bytes stream through write_bytes to an
 * Output. The constructor scales the context so that callers draw in device dots at dpi_. text,
 * line and rectangle both draw and mark the area they cover, so touched can tell whether a box on
 * the current page already holds ink. end_page emits the page and clears the marks. finish closes
 * the document, first emitting a page when one was started or none exists yet; abort, and the
 * destructor through it, stops all output. outcome reads the Output's error and cairo's status.
 */
#include "drivers/render/pdf_document.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "drivers/render/ansi_text.h"

namespace print_render {

PdfDocument::PdfDocument(Output& output, std::string_view title, PageSize page, int dpi)
    : output_(output), dpi_(dpi > 0 ? dpi : 300) {
    // Page size in dots: 612 points at 300 dpi gives 2550.
    width_ = static_cast<int>(std::lround(page.width_pt * dpi_ / 72.0));
    height_ = static_cast<int>(std::lround(page.height_pt * dpi_ / 72.0));
    surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::write_bytes, this, page.width_pt,
                                                   page.height_pt);
    std::string utf8 = ansi_to_utf8(title);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, utf8.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "KY");
    cr_ = cairo_create(surface_);
    // Device units: the device's dots.
    cairo_scale(cr_, 72.0 / dpi_, 72.0 / dpi_);
    cairo_font_options_t* options = cairo_font_options_create();
    // With metric hinting off, cairo uses unrounded glyph metrics when drawing.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

PdfDocument::~PdfDocument() {
    if (!done_) abort();
}

cairo_status_t PdfDocument::write_bytes(void* closure, const unsigned char* data, unsigned length) {
    auto* self = static_cast<PdfDocument*>(closure);
    // After abort, every write reports an error, so nothing more reaches the output.
    if (self->aborted_) return CAIRO_STATUS_WRITE_ERROR;
    return self->output_.write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void PdfDocument::mark(int left, int top, int right, int bottom) {
    // Neighbouring marks of one line of text or one column merge, so the list
    // stays short on a page of lines.
    if (!drawn_.empty()) {
        Box& last = drawn_.back();
        // Merges only a box lying directly below the last one with the same left and right: 0..100
        // by 0..20 followed by 0..100 by 20..40 becomes 0..100 by 0..40.
        if (last.left == left && last.right == right && last.bottom == top) {
            last.bottom = bottom;
            return;
        }
    }
    drawn_.push_back({left, top, right, bottom});
}

bool PdfDocument::touched(const Box& b) const {
    for (const Box& d : drawn_) {
        // The comparisons are strict, so boxes that only share an edge do not count as touching.
        if (d.left < b.right && b.left < d.right && d.top < b.bottom && b.top < d.bottom) {
            return true;
        }
    }
    return false;
}

void PdfDocument::set_colour(Colour colour) {
    // The low byte is red, the next green, the next blue, so 0x0000FF is pure red.
    cairo_set_source_rgb(cr_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

int PdfDocument::text(int x, int y, std::string_view text, const FontSpec& font_spec, Colour colour,
                      const int* dx) {
    page_started_ = true;
    std::shared_ptr<PrintFont> font = PrintFont::get(font_spec);
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(text.size());
    // Glyphs sit on the baseline, one font ascent below the top y.
    double baseline = y + font->ascent();
    int pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        unsigned index = font->glyph_index(c);
        // A byte without a glyph draws nothing but still moves the pen by its advance or its dx.
        if (index) glyphs.push_back({index, static_cast<double>(pen), baseline});
        // When dx is given it must hold one advance for each byte of text.
        pen += dx ? dx[i] : font->advance(c);
    }
    // The cells: DejaVu's ascent and descent hold its accents and descenders.
    if (!glyphs.empty()) {
        // min and max keep the box ordered when dx moves the pen left.
        mark(std::min(x, pen), y, std::max(x, pen), y + font->ascent() + font->descent());
    }
    cairo_font_face_t* face = font->cairo_face();
    // Measuring and marking still run after finish, so the answered width stays right; only the
    // drawing is skipped.
    if (face && !glyphs.empty() && !done_) {
        cairo_set_font_face(cr_, face);
        cairo_matrix_t matrix;
        // The slant of an oblique face leans the tops of the glyphs right.
        cairo_matrix_init(&matrix, font->drawn_x_em(), 0,
                          font_spec.oblique ? -0.2126 * font_spec.em : 0, font_spec.em, 0, 0);
        cairo_set_font_matrix(cr_, &matrix);
        set_colour(colour);
        cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    // Answers the advance in dots, negative when the pen ended left of x.
    return pen - x;
}

void PdfDocument::line(int x0, int y0, int x1, int y1, int width, Colour colour) {
    page_started_ = true;
    if (done_) return;
    // The mark reaches half the width plus one dot past the ends; a width of 3 gives half = 2.
    int half = std::max(width, 1) / 2 + 1;
    mark(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
         std::max(y0, y1) + half);
    cairo_set_line_width(cr_, width > 0 ? width : 1);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    set_colour(colour);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
}

void PdfDocument::rectangle(int left, int top, int right, int bottom, int pen, Colour pen_colour,
                            bool fill, Colour fill_colour) {
    page_started_ = true;
    if (done_) return;
    // A fill whose low three bytes are 0xFFFFFF (white) leaves no mark, so a white background does
    // not count as drawn; any outline does.
    if ((fill && (fill_colour & 0xFFFFFF) != 0xFFFFFF) || pen > 0) mark(left, top, right, bottom);
    if (fill) {
        set_colour(fill_colour);
        cairo_rectangle(cr_, left, top, right - left, bottom - top);
        cairo_fill(cr_);
    }
    if (pen > 0) {
        // The outline lies inside the rectangle.
        double half = pen / 2.0;
        set_colour(pen_colour);
        cairo_set_line_width(cr_, pen);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        // Inset by half the pen so the stroke's outer edge meets the given bounds.
        cairo_rectangle(cr_, left + half, top + half, right - left - pen, bottom - top - pen);
        cairo_stroke(cr_);
    }
}

void PdfDocument::push_clip(const std::vector<Box>& boxes) {
    if (done_) return;
    // The save pairs with the restore in pop_clip; clipping to several rectangles keeps their
    // union.
    cairo_save(cr_);
    cairo_new_path(cr_);
    for (const Box& b : boxes)
        cairo_rectangle(cr_, b.left, b.top, b.right - b.left, b.bottom - b.top);
    cairo_clip(cr_);
}

void PdfDocument::pop_clip() {
    if (!done_) cairo_restore(cr_);
}

Outcome PdfDocument::outcome() const {
    // Disk-full, quota and file-size errors all count as out of disk; any other output error, an
    // abort or a cairo error is a failure.
    if (output_.error() == ENOSPC || output_.error() == EDQUOT || output_.error() == EFBIG) {
        return Outcome::kOutOfDisk;
    }
    if (output_.error() || aborted_) return Outcome::kFailed;
    if (surface_ && cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return Outcome::kFailed;
    if (cr_ && cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return Outcome::kFailed;
    return Outcome::kOk;
}

Outcome PdfDocument::end_page() {
    if (done_) return outcome();
    // A page is emitted even when nothing was drawn on it, since end_page does not check
    // page_started_.
    cairo_show_page(cr_);
    drawn_.clear();
    ++pages_;
    page_started_ = false;
    cairo_surface_flush(surface_);
    return outcome();
}

Outcome PdfDocument::finish() {
    if (done_) return outcome();
    // A document with no pages still gets one blank page, so the file always holds at least one
    // page.
    if (page_started_ || pages_ == 0) end_page();
    cairo_destroy(cr_);
    cr_ = nullptr;
    // Finishing writes the remaining bytes through write_bytes, so outcome is read after it and
    // before the surface is destroyed.
    cairo_surface_finish(surface_);
    Outcome result = outcome();
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    done_ = true;
    return result;
}

void PdfDocument::abort() {
    if (done_) return;
    aborted_ = true;
    done_ = true;
    if (cr_) cairo_destroy(cr_);
    cr_ = nullptr;
    if (surface_) {
        // aborted_ is already set, so any bytes finishing produces get an error from write_bytes
        // and never reach the output.
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    surface_ = nullptr;
}

}  // namespace print_render
