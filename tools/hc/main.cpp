// hc: compiles a help source into a help file.
//   hc SOURCE -o OUT.HLP
//   hc --dump FILE.HLP     shows a compiled file as text
// Exits 1 with line-numbered messages on standard error when the source has
// errors; the output is written whole (a temporary file renamed) or not at all.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "help_dump.h"
#include "help_source.h"
#include "help_writer.h"

namespace {

// Prints both forms of the command and returns 2, the status for a malformed command line, kept
// apart from 1 for a failed compile or dump.
int usage() {
    std::cerr << "usage: hc SOURCE -o OUT.HLP\n       hc --dump FILE.HLP\n";
    return 2;
}

// Writes the bytes to a uniquely named file next to `path`, made by mkstemp, then renames it over
// `path`. Anyone reading `path` therefore sees either the old file or the complete new one. On
// failure the temporary file is removed and false is returned.
bool write_whole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        std::cerr << "hc: cannot write " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    // Loops because write may accept fewer bytes than asked. EINTR retries, and a write of zero
    // bytes counts as a failure so the loop cannot spin.
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file with mode 0600; it is widened to 0644 and flushed to disk before
    // the rename makes it visible.
    ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // close runs even when an earlier step failed, so the descriptor is released on every path.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::cerr << "hc: cannot write " << path << ": " << std::strerror(errno) << "\n";
        std::remove(temp.c_str());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The dump form needs exactly two arguments. Any other use of --dump reaches the option loop,
    // which refuses it as an unknown option.
    if (argc == 3 && std::string(argv[1]) == "--dump") {
        std::string error;
        auto file = help::HelpFile::open(argv[2], error);
        if (!file) {
            std::cerr << error << "\n";
            return 1;
        }
        help::dump_help_file(*file, std::cout);
        return 0;
    }
    std::string source, out;
    // Accepts one source argument and "-o OUT" in either order. A second source, a "-o" with
    // nothing after it, or any other argument starting with '-' prints usage.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            out = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && source.empty())
            source = arg;
        else
            return usage();
    }
    if (source.empty() || out.empty()) return usage();

    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source << ": cannot open the file: " << std::strerror(errno) << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    help::SourceResult result = help::read_help_source(text.str());
    for (const help::SourceError& e : result.errors)
        std::cerr << help::format_error(source, e) << "\n";
    // Every error is printed before exiting, and nothing is written when there is any error.
    if (!result.errors.empty()) return 1;
    // An invalid_argument from write_help_file is reported against the source name, with exit
    // status 1.
    try {
        return write_whole(out, help::write_help_file(result.document)) ? 0 : 1;
    } catch (const std::invalid_argument& e) {
        std::cerr << source << ": " << e.what() << "\n";
        return 1;
    }
}
