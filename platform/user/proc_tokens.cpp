/*
 * Keeps one process-wide list of window procedures in the order they were first asked for. A token
 * is kTokenBase plus the list index, so proc_token and proc_from_token undo each other, and
 * resolve_proc lets callers pass either a real procedure or a token.
 */
#include "platform/user/proc_tokens.h"

#include <cstdint>
#include <vector>

namespace user {

namespace {
constexpr LONG kTokenBase = 0x7F000000;
std::vector<WNDPROC>& tokens() {
    static std::vector<WNDPROC> t;
    return t;
}
}  // namespace

LONG proc_token(WNDPROC proc) {
    if (proc == nullptr) return 0;
    auto& t = tokens();
    // The linear search gives a procedure asked for again its old token; the list never shrinks.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == proc) return kTokenBase + static_cast<LONG>(i);
    t.push_back(proc);
    return kTokenBase + static_cast<LONG>(t.size() - 1);
}

WNDPROC proc_from_token(LONG token) {
    auto& t = tokens();
    if (token < kTokenBase) return nullptr;
    std::size_t i = static_cast<std::size_t>(token - kTokenBase);
    return i < t.size() ? t[i] : nullptr;
}

WNDPROC resolve_proc(WNDPROC proc) {
    auto value = reinterpret_cast<std::uintptr_t>(proc);
    // Only values in the token range are looked up; one with no list entry comes back unchanged.
    if (value >= static_cast<std::uintptr_t>(kTokenBase) && value <= 0x7FFFFFFF) {
        if (WNDPROC p = proc_from_token(static_cast<LONG>(value))) return p;
    }
    return proc;
}

}  // namespace user
