#include "pad/search.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "res/ky_ids.h"
#include "shell/app_state.h"

namespace {

constexpr int kNotFoundSize = 128;

// 'A'-'Z' become 'a'-'z'; every other byte stays as it is.
constexpr BYTE fold(BYTE c) {
    return c >= 0x41 && c <= 0x5A ? static_cast<BYTE>(c + 0x20) : c;
}

// The other case of a letter A-Z or a-z; any other byte itself.
constexpr BYTE other_case(BYTE c) {
    if (c >= 'A' && c <= 'Z') return static_cast<BYTE>(c + 0x20);
    if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 0x20);
    return c;
}

// True when the n bytes at `text` equal `find` under the case rule.
bool matches_at(const BYTE* text, const BYTE* find, UINT n, bool case_sensitive) {
    if (case_sensitive) return std::memcmp(text, find, n) == 0;
    for (UINT i = 0; i < n; ++i)
        if (fold(text[i]) != fold(find[i])) return false;
    return true;
}

// Looks for `find` (n >= 1 bytes) beginning at a position from `lo` to `hi`
// (both included, hi + n <= the text's length): the first such place going
// forward, the last going backward. Candidates are the places where the
// first and the last byte of `find` stand (either case of a letter when
// folding); sixteen places are tried at once, and only those are compared
// whole.
class Scanner {
public:
    Scanner(const BYTE* text, const BYTE* find, UINT n, bool case_sensitive)
        : text_(text), find_(find), n_(n), case_sensitive_(case_sensitive) {
        first_[0] = find[0];
        last_[0] = find[n - 1];
        first_[1] = case_sensitive ? first_[0] : other_case(first_[0]);
        last_[1] = case_sensitive ? last_[0] : other_case(last_[0]);
    }

    LONG forward(LONG lo, LONG hi) const {
        LONG p = lo;
#if defined(__SSE2__)
        for (; p + 15 <= hi; p += 16) {
            for (unsigned m = candidates(p); m != 0; m &= m - 1) {
                const LONG at = p + __builtin_ctz(m);
                if (whole(at)) return at;
            }
        }
#endif
        for (; p <= hi; ++p)
            if (single(p) && whole(p)) return p;
        return -1;
    }

    LONG backward(LONG lo, LONG hi) const {
        LONG p = hi;
#if defined(__SSE2__)
        for (; p - 15 >= lo; p -= 16) {
            for (unsigned m = candidates(p - 15); m != 0;) {
                const int bit = 31 - __builtin_clz(m);
                const LONG at = p - 15 + bit;
                if (whole(at)) return at;
                m &= ~(1u << bit);
            }
        }
#endif
        for (; p >= lo; --p)
            if (single(p) && whole(p)) return p;
        return -1;
    }

private:
#if defined(__SSE2__)
    // Bit i set: place p + i has the first and the last byte.
    unsigned candidates(LONG p) const {
        auto load = [](const BYTE* at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        };
        auto either = [](__m128i v, BYTE a, BYTE b) {
            return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(a))),
                                _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b))));
        };
        const __m128i heads = either(load(text_ + p), first_[0], first_[1]);
        const __m128i tails = either(load(text_ + p + n_ - 1), last_[0], last_[1]);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(heads, tails)));
    }
#endif
    bool single(LONG p) const {
        const BYTE a = text_[p];
        const BYTE b = text_[p + n_ - 1];
        return (a == first_[0] || a == first_[1]) && (b == last_[0] || b == last_[1]);
    }
    bool whole(LONG p) const {
        return matches_at(text_ + p, find_, n_, case_sensitive_);
    }

    const BYTE* text_;
    const BYTE* find_;
    UINT n_;
    bool case_sensitive_;
    BYTE first_[2];
    BYTE last_[2];
};

}  // namespace

LONG FindInText(LPCSTR text, UINT textLen, LPCSTR find, UINT findLen, UINT start, UINT end,
                BOOL backward, BOOL caseSensitive) {
    const LONG last = static_cast<LONG>(textLen) - static_cast<LONG>(findLen);
    LONG lo = 0;
    LONG hi = last;
    if (backward)
        hi = std::min<LONG>(hi, static_cast<LONG>(start) - static_cast<LONG>(findLen));
    else
        lo = static_cast<LONG>(end);
    if (lo > hi) return -1;
    if (findLen == 0) return backward ? hi : lo;
    const auto* bytes = reinterpret_cast<const BYTE*>(text);
    if (caseSensitive && !backward) {
        const void* at =
            memmem(bytes + lo, static_cast<std::size_t>(hi - lo) + findLen, find, findLen);
        return at ? static_cast<LONG>(static_cast<const BYTE*>(at) - bytes) : -1;
    }
    const Scanner scan(bytes, reinterpret_cast<const BYTE*>(find), findLen, caseSensitive != 0);
    return backward ? scan.backward(lo, hi) : scan.forward(lo, hi);
}

void SearchPad(HWND owner, BOOL backward) {
    AppState& app = App();
    if (app.hwndActivePad == 0) return;
    const HWND edit = GetWindowWord(app.hwndActivePad, PAD_EDIT);
    const DWORD selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    const UINT start = LOWORD(selection);
    const UINT end = HIWORD(selection);

    const HLOCAL buffer = static_cast<HLOCAL>(SendMessage(edit, EM_GETHANDLE, 0, 0));
    const char* text = buffer != 0 ? LocalLock(buffer) : nullptr;
    LONG found = -1;
    const UINT findLen = static_cast<UINT>(lstrlen(app.szFindText));
    if (text != nullptr) {
        found = FindInText(text, static_cast<UINT>(lstrlen(text)), app.szFindText, findLen, start,
                           end, backward, app.fCaseSensitive);
        if (found >= 0)
            SendMessage(edit, EM_SETSEL, 0,
                        MAKELPARAM(static_cast<WORD>(found), static_cast<WORD>(found + findLen)));
        LocalUnlock(buffer);
    }
    if (found >= 0) return;

    char format[kNotFoundSize];
    LoadString(app.hInst, IDS_TEXTNOTFOUND, format, sizeof format);
    char message[kNotFoundSize + KY_NAME_SIZE];
    wsprintf(message, format, static_cast<LPCSTR>(app.szFindText));
    MessageBox(owner, message, app.szCaption, MB_OK | MB_ICONEXCLAMATION);
}
