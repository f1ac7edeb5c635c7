// Printing a 50 KB pad to PDF: its lines through the platform (a printer DC
// of PDF.DRV, TextOut per line, NEWFRAME per page, ENDDOC) against cairo
// drawing the same lines in the same font into a PDF in-process with nothing
// in between. The two are timed in turns, in one run; prints the medians and
// the ratio (the platform should be within 1.5 times cairo alone). The driver
// flushes its file to the disk before renaming it into place; cairo with its
// file flushed after is timed too, to show what that part costs.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fcntl.h>
#include <ft2build.h>
#include <stdlib.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "median.h"
#include "platform/kernel/task.h"
#include "windows.h"

namespace {

constexpr int kDpi = 300;
constexpr int kEm = 50;  // 12 points at 300 per inch
constexpr double kPageWidth = 612, kPageHeight = 792;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// About 50 KB of a pad's text: a query and its result rows.
std::vector<std::string> pad_lines() {
    std::vector<std::string> lines;
    std::size_t size = 0;
    for (int i = 0; size < 50 * 1024; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "%6d  Customer %-5d  Springfield  %8.2f  2026-12-%02d", i,
                      i * 7 % 1000, i * 13.37, i % 28 + 1);
        lines.push_back(line);
        size += lines.back().size() + 2;
    }
    return lines;
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Through the platform: CreateDC of PDF.DRV, the escapes, TextOut.
double print_with_platform(const std::vector<std::string>& lines, const std::string& path) {
    auto start = Clock::now();
    HDC dc = CreateDC("PDF", "PDF", path.c_str(), nullptr);
    if (!dc) {
        std::fprintf(stderr, "PDF.DRV cannot be opened\n");
        std::exit(1);
    }
    LOGFONT lf{};
    lf.lfHeight = -kEm;
    std::strcpy(lf.lfFaceName, "Courier");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int page_height = GetDeviceCaps(dc, VERTRES);
    Escape(dc, STARTDOC, 5, "Pad 1", nullptr);
    int y = 0;
    for (const std::string& line : lines) {
        if (y + tm.tmHeight > page_height) {
            Escape(dc, NEWFRAME, 0, nullptr, nullptr);
            y = 0;
        }
        TextOut(dc, 0, y, line.data(), static_cast<int>(line.size()));
        y += tm.tmHeight;
    }
    Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    int done = Escape(dc, ENDDOC, 0, nullptr, nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    if (done <= 0) {
        std::fprintf(stderr, "ENDDOC answered %d\n", done);
        std::exit(1);
    }
    return seconds_since(start);
}

// cairo alone: the same lines, font, size and pages into a PDF file; with
// `flush`, the file is flushed to the disk after, as the driver's is.
double print_with_cairo(const std::vector<std::string>& lines, const std::string& path,
                        bool flush = false) {
    auto start = Clock::now();
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kFont, 0, &face);
    cairo_font_face_t* cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Pad 1");
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 72.0 / kDpi, 72.0 / kDpi);
    cairo_set_font_face(cr, cairo_face);
    cairo_set_font_size(cr, kEm);
    int line_height = 58, ascent = 46;
    int page_height = static_cast<int>(kPageHeight * kDpi / 72);
    int y = 0;
    for (const std::string& line : lines) {
        if (y + line_height > page_height) {
            cairo_show_page(cr);
            y = 0;
        }
        cairo_move_to(cr, 0, y + ascent);
        cairo_show_text(cr, line.c_str());
        y += line_height;
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(cairo_face);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (flush) {
        int fd = ::open(path.c_str(), O_WRONLY);
        ::fsync(fd);
        ::close(fd);
    }
    return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    char pattern[] = "/tmp/print-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    std::string folder = pattern;
    // A private Windows directory: the driver's settings are its defaults.
    std::filesystem::create_directories(folder + "/win");
    setenv("KY_WINDIR", (folder + "/win").c_str(), 1);
    setenv("HOME", folder.c_str(), 1);
    setenv("KY_SCREEN_BACKEND", "headless", 0);
    kernel::Task task(kernel::ProgramLayout{"BENCH", 256, 2048, 0});
    kernel::Task* previous = kernel::set_current_task(&task);

    std::vector<std::string> lines = pad_lines();
    std::size_t bytes = 0;
    for (const auto& l : lines)
        bytes += l.size() + 2;
    std::string platform_pdf = folder + "/platform.pdf", cairo_pdf = folder + "/cairo.pdf";
    // One of each first, unmeasured: fonts and the driver loaded.
    print_with_platform(lines, platform_pdf);
    print_with_cairo(lines, cairo_pdf);
    std::vector<double> platform, cairo, flushed;
    for (int i = 0; i < rounds; ++i) {
        platform.push_back(print_with_platform(lines, platform_pdf));
        cairo.push_back(print_with_cairo(lines, cairo_pdf));
        flushed.push_back(print_with_cairo(lines, cairo_pdf, true));
    }
    double p = median(platform), c = median(cairo), f = median(flushed);
    std::printf("%zu lines, %zu bytes, %d rounds\n", lines.size(), bytes, rounds);
    std::printf("%-28s %10.2f ms  %8zu bytes of PDF\n", "platform (PDF.DRV)", p * 1000,
                static_cast<std::size_t>(std::filesystem::file_size(platform_pdf)));
    std::printf("%-28s %10.2f ms  %8zu bytes of PDF\n", "cairo in-process", c * 1000,
                static_cast<std::size_t>(std::filesystem::file_size(cairo_pdf)));
    std::printf("%-28s %10.2f ms\n", "cairo, file flushed (fsync)", f * 1000);
    std::printf("ratio %.2f (target: at most 1.5); against cairo with the file flushed %.2f\n",
                p / c, p / f);

    kernel::set_current_task(previous);
    std::filesystem::remove_all(folder);
    return 0;
}
