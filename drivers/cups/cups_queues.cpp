/*
 * Asks the CUPS server, over the default connection, about its destinations. queue_names lists
 * each destination that has no instance, and default_queue picks the server's default from the
 * same list. queue_exists and queue_papers look one queue up by name through find. queue_papers
 * walks the queue's media, skips sizes with no area and repeated keywords, and gives each paper a
 * DMPAPER code by keyword prefix, a name from the server or from readable, and a size in points;
 * it falls back to standard_papers when none is usable. Every destination and info block obtained
 * here is freed before returning.
 */
#include "drivers/cups/cups_queues.h"

#include <cups/cups.h>

#include <cctype>
#include <cstring>

namespace cups_queues {

namespace {

// DMPAPER numbers for the keyword prefixes paper_code recognises; kUser is the answer for any
// other keyword.
constexpr int kLetter = 1;
constexpr int kLegal = 5;
constexpr int kA4 = 9;
constexpr int kA5 = 11;
constexpr int kUser = 256;

// The DMPAPER number of a media keyword.
int paper_code(const char* media) {
    struct Known {
        const char* prefix;
        int code;
    };
    static const Known known[] = {
        {"na_letter_", kLetter}, {"na_legal_", kLegal}, {"iso_a4_", kA4}, {"iso_a5_", kA5}};
    for (const Known& k : known) {
        // Matches by prefix only, so "iso_a4_210x297mm" and any other keyword starting with
        // "iso_a4_" give kA4, and a keyword matching none falls through to kUser.
        if (std::strncmp(media, k.prefix, std::strlen(k.prefix)) == 0) return k.code;
    }
    return kUser;
}

// A name for a person of a media keyword the server has no name for: the
// size's name in a self-describing keyword ("iso_a5_148x210mm" is "A5",
// "na_index-4x6_4x6in" is "Index 4x6").
std::string readable(const std::string& media) {
    std::string name = media;
    std::size_t first = media.find('_');
    // second stays npos when there is no first underscore; with fewer than two underscores the
    // whole keyword is kept as the name.
    std::size_t second = first == std::string::npos ? first : media.find('_', first + 1);
    if (second != std::string::npos) name = media.substr(first + 1, second - first - 1);
    // A name of up to three characters starting with a letter is upper-cased whole, so "a5"
    // becomes "A5"; a longer one such as "index-4x6" only gets hyphens turned into spaces and its
    // first letter raised, giving "Index 4x6".
    bool letters_then_digits = name.size() <= 3 && !name.empty() && std::isalpha(name[0]);
    for (char& c : name) {
        if (c == '-') c = ' ';
        if (letters_then_digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // Searches the whole keyword rather than the cut-out name, so the suffix is found even when
    // "borderless" lies outside the extracted part.
    if (media.find("borderless") != std::string::npos) name += " (borderless)";
    return name;
}

// The queue's destination; free it with cupsFreeDests(1, dest).
cups_dest_t* find(const std::string& queue) {
    if (queue.empty()) return nullptr;
    // An empty name answers null without asking the server.
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
}

}  // namespace

std::vector<std::string> queue_names() {
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // Destinations with an instance are skipped, so each queue appears under its plain name.
        if (!dests[i].instance) names.push_back(dests[i].name);
    }
    cupsFreeDests(count, dests);
    return names;
}

std::string default_queue() {
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::string name;
    // A null name makes cupsGetDest answer the default destination of the list; its name is copied
    // before the list is freed.
    if (cups_dest_t* d = cupsGetDest(nullptr, nullptr, count, dests)) name = d->name;
    cupsFreeDests(count, dests);
    return name;
}

bool queue_exists(const std::string& queue) {
    cups_dest_t* dest = find(queue);
    // The destination is needed only to know it exists, so it is freed at once; the later
    // comparison reads only the pointer value.
    if (dest) cupsFreeDests(1, dest);
    return dest != nullptr;
}

std::vector<print_render::Paper> queue_papers(const std::string& queue,
                                              std::string* default_media) {
    std::vector<print_render::Paper> papers;
    // Cleared first so the caller sees "" when the queue, its info or its default media cannot be
    // had.
    if (default_media) default_media->clear();
    cups_dest_t* dest = find(queue);
    cups_dinfo_t* info = dest ? cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest) : nullptr;
    if (info) {
        int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, 0);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, 0, &size)) continue;
            // Sizes without a positive width and a positive length are dropped.
            if (size.width <= 0 || size.length <= 0) continue;
            bool seen = false;
            // Only the first entry for a media keyword is kept; later entries with the same
            // keyword are skipped.
            for (const auto& p : papers)
                seen = seen || p.media == size.media;
            if (seen) continue;
            print_render::Paper paper;
            paper.code = paper_code(size.media);
            paper.media = size.media;
            const char* name = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, info, 0, &size);
            // The server's name is used only when it is non-empty and differs from the keyword
            // itself; otherwise readable builds one.
            paper.name = name && *name && paper.media != name ? name : readable(paper.media);
            // Hundredths of a millimetre to points.
            paper.width_pt = size.width * 72.0 / 2540.0;
            // A4's 21000 by 29700 hundredths of a millimetre give 595.28 by 841.89 points.
            paper.height_pt = size.length * 72.0 / 2540.0;
            papers.push_back(paper);
        }
        cups_size_t size{};
        // The default is read only when the caller asked for it, while the info is still open.
        if (default_media && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size)) {
            *default_media = size.media;
        }
        cupsFreeDestInfo(info);
    }
    if (dest) cupsFreeDests(1, dest);
    // An unknown queue, an unreachable server or a queue with no usable media all end with the
    // standard list.
    if (papers.empty()) papers = print_render::standard_papers();
    return papers;
}

}  // namespace cups_queues
