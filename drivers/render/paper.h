// Paper sizes a printer driver offers and the page they give in points.
#pragma once

#include <string>
#include <vector>

namespace print_render {

struct Paper {
    int code = 0;          // the DMPAPER_ number (DMPAPER_USER for others)
    std::string name;      // what a person sees: "Letter", "A4"...
    std::string media;     // the media keyword of a print queue ("na_letter_8.5x11in")
    double width_pt = 0;   // portrait width, 1/72 inch
    double height_pt = 0;  // portrait height
};

// Letter, A4 and Legal, the sizes every driver offers.
const std::vector<Paper>& standard_papers();
// Answers the standard paper of a DMPAPER_ number, or null.
const Paper* paper_for_code(int code);

// The size of one page in points.
struct PageSize {
    double width_pt = 0;
    double height_pt = 0;
};
// Answers the page of `paper` in that orientation (landscape swaps the sides).
PageSize page_size(const Paper& paper, bool landscape);

}  // namespace print_render
