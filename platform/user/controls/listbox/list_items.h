// The items of a list box: texts with their 32-bit data, the selection and
// the first visible item. Plain data with the list's rules (sorted insertion
// as the original sorts: ignoring case; prefix search that wraps around).
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace user {

struct ListItem {
    std::string text;
    DWORD data = 0;
};

class ListItems {
public:
    int count() const { return static_cast<int>(items_.size()); }
    const ListItem& at(int i) const { return items_[static_cast<std::size_t>(i)]; }
    ListItem& at(int i) { return items_[static_cast<std::size_t>(i)]; }
    bool valid(int i) const { return i >= 0 && i < count(); }

    // Adds `text` in sorted place (after equal texts), or at the end when not
    // sorted; answers its index.
    int add(const std::string& text, bool sorted);
    // Inserts at `index` (-1: the end); answers the index, or -1 past the end.
    int insert(int index, const std::string& text);
    // Removes item `index`; answers false for a bad index. The selection follows.
    bool remove(int index);
    void clear();
    // The first item after `start` (-1: from the top) whose text begins with
    // `prefix`, ignoring case, searching round to `start` itself; or -1.
    int find_prefix(int start, const std::string& prefix) const;

    int selected = -1;  // the selected item, or -1
    int top = 0;        // the first visible item

private:
    std::vector<ListItem> items_;
};

}  // namespace user
