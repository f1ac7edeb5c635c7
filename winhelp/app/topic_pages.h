// Cuts a laid-out topic into pages: a line that would cross a page's bottom
// starts the next page.
#pragma once

#include <vector>

#include "topic_layout.h"

namespace winhelp {

// The layout's y where each page begins (the first 0), for pages
// `page_height` high. A line taller than a page gets a page of its own.
std::vector<int> page_tops(const Layout& layout, int page_height);

// The page (from 0) that the line at `y` is on.
int page_of(const std::vector<int>& tops, int y);

}  // namespace winhelp
