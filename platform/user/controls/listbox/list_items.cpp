/*
 * Holds the items in a vector; add picks a place and hands it to insert, insert shifts selected so
 * it keeps naming the same item, and remove does the same and keeps top in range.
 */
#include "platform/user/controls/listbox/list_items.h"

#include "win/strings.h"

namespace user {

int ListItems::add(const std::string& text, bool sorted) {
    int at = count();
    if (sorted) {
        at = 0;
        // Stops at the first text greater ignoring case, so a new text goes after its equals:
        // adding "b" to a, B, c lands at index 2.
        while (at < count() &&
               lstrcmpi(items_[static_cast<std::size_t>(at)].text.c_str(), text.c_str()) <= 0)
            ++at;
    }
    return insert(at, text);
}

int ListItems::insert(int index, const std::string& text) {
    if (index < 0) index = count();
    if (index > count()) return -1;
    items_.insert(items_.begin() + index, ListItem{text, 0});
    if (selected >= index) ++selected;
    return index;
}

bool ListItems::remove(int index) {
    if (!valid(index)) return false;
    items_.erase(items_.begin() + index);
    if (selected == index)
        selected = -1;
    else if (selected > index)
        --selected;
    if (top >= count()) top = count() > 0 ? count() - 1 : 0;
    return true;
}

void ListItems::clear() {
    items_.clear();
    selected = -1;
    top = 0;
}

int ListItems::find_prefix(int start, const std::string& prefix) const {
    int n = count();
    if (n == 0) return -1;
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        // k runs from 1 to n, so the search begins just after start and ends on start itself; with
        // start -1 it covers 0 to n-1.
        int i = (start + k) % n;
        if (i < 0) i += n;
        const std::string& t = items_[static_cast<std::size_t>(i)].text;
        if (t.size() < prefix.size()) continue;
        if (lstrcmpi(t.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0) return i;
    }
    return -1;
}

}  // namespace user
