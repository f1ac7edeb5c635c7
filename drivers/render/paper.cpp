/*
 * Holds the fixed Letter, A4 and Legal papers, built once on first use. It answers lookups by
 * DMPAPER code and the page a paper gives in either orientation.
 */
#include "drivers/render/paper.h"

namespace print_render {

namespace {

constexpr int kLetter = 1;
constexpr int kLegal = 5;
constexpr int kA4 = 9;

}  // namespace

const std::vector<Paper>& standard_papers() {
    static const std::vector<Paper> papers = {
        {kLetter, "Letter", "na_letter_8.5x11in", 612, 792},
        {kA4, "A4", "iso_a4_210x297mm", 595.28, 841.89},
        {kLegal, "Legal", "na_legal_8.5x14in", 612, 1008},
    };
    return papers;
}

const Paper* paper_for_code(int code) {
    for (const Paper& p : standard_papers()) {
        // Answers a pointer into the static list, which stays valid for the program's life; any
        // code other than the three gives null.
        if (p.code == code) return &p;
    }
    return nullptr;
}

PageSize page_size(const Paper& paper, bool landscape) {
    if (landscape) return {paper.height_pt, paper.width_pt};
    return {paper.width_pt, paper.height_pt};
}

}  // namespace print_render
