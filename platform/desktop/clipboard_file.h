// The clipboard shared by the programs of one desktop, kept as a file in the
// desktop's private folder: `clipboard` (mode 0600), replaced whole through a
// temporary file and a rename, so a reader sees either the old contents or
// the new, never a mixture. Its first line carries a sequence number that
// grows with every write (writers take `clipboard.lock`), so a reader knows
// whether the contents are newer than the ones it saw last.
//
// Layout: "KYCLIP <sequence>\n", then for each format "<format> <size>\n"
// followed by exactly <size> bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace desktop {

class ClipboardFile {
public:
    // Each format with its bytes, in the order they were set.
    using Contents = std::vector<std::pair<std::uint16_t, std::string>>;

    // A clipboard kept in `folder` (the desktop's private folder).
    explicit ClipboardFile(std::string folder);

    // Replaces the shared contents with `contents` and remembers them as
    // seen. Answers false (the shared contents unchanged) when the file
    // cannot be written, e.g. on a full disk.
    bool write(const Contents& contents);

    // Answers the shared contents when another writer replaced them since
    // this object last wrote or read them; nullopt when nothing is newer, or
    // when there is no file or it is malformed.
    std::optional<Contents> read_if_newer();

    // Removes the clipboard's files from `folder`: the contents end with a
    // desktop that is not kept between sessions.
    static void remove_files(const std::string& folder);

private:
    std::string path() const { return folder_ + "/clipboard"; }

    std::string folder_;
    std::uint64_t seen_ = 0;  // the sequence number last written or read
};

}  // namespace desktop

#pragma GCC visibility pop
