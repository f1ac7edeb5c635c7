#include "platform/user/clipboard/clipboard_link.h"

#include <memory>

#include "platform/backend/screen.h"
#include "win/clipboard.h"

namespace user {

namespace {

// What the program last saw on the system clipboard (or put there).
struct SystemClipboard {
    std::optional<std::string> seen;
    bool looked = false;

    // Answers the system clipboard's text when it differs from what was
    // seen, and remembers it.
    std::optional<std::string> changed() {
        std::optional<std::string> now = backend::screen().system_clipboard_get();
        const bool differs = !looked || now != seen;
        looked = true;
        seen = now;
        return differs ? now : std::nullopt;
    }

    // Puts the CF_TEXT of `contents` (if any) on the system clipboard.
    void publish(const ClipboardContents& contents) {
        for (const auto& [format, bytes] : contents) {
            if (format != CF_TEXT) continue;
            if (backend::screen().system_clipboard_set(bytes)) {
                // What comes back may differ in detail (line ends, '?'):
                // remember it as it reads, so it is not taken for news.
                seen = backend::screen().system_clipboard_get();
                looked = true;
            }
            return;
        }
    }
};

}  // namespace

void join_clipboards(ClipboardSeam desktop) {
    auto system = std::make_shared<SystemClipboard>();
    auto shared = std::make_shared<ClipboardSeam>(std::move(desktop));
    ClipboardSeam& seam = clipboard_seam();
    seam.publish = [system, shared](const ClipboardContents& contents) {
        if (shared->publish) shared->publish(contents);
        system->publish(contents);
    };
    seam.fetch = [system, shared]() -> std::optional<ClipboardContents> {
        std::optional<ClipboardContents> theirs;
        if (shared->fetch) theirs = shared->fetch();
        std::optional<std::string> text = system->changed();
        if (theirs) return theirs;  // another program of the desktop copied last
        if (text) return ClipboardContents{{CF_TEXT, *text}};
        return std::nullopt;
    };
}

}  // namespace user
