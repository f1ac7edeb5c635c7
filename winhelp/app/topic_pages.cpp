#include "topic_pages.h"

#include <algorithm>

namespace winhelp {

std::vector<int> page_tops(const Layout& layout, int page_height) {
    // Lines from the top down (the columns of a row of keys are laid out one
    // after the other).
    std::vector<std::pair<int, int>> lines;  // y, height
    for (const Piece& p : layout.pieces)
        lines.emplace_back(p.y, p.height);
    std::sort(lines.begin(), lines.end());
    std::vector<int> tops{0};
    for (const auto& [y, height] : lines) {
        if (y > tops.back() && y + height - tops.back() > page_height) tops.push_back(y);
    }
    return tops;
}

int page_of(const std::vector<int>& tops, int y) {
    const auto it = std::upper_bound(tops.begin(), tops.end(), y);
    return it == tops.begin() ? 0 : static_cast<int>(it - tops.begin()) - 1;
}

}  // namespace winhelp
