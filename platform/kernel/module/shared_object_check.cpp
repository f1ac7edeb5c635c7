/*
 * Decides from the ELF headers alone, without mapping the file, whether it may go to the dynamic
 * loader. It matches the identification bytes against this build's class, byte order and machine,
 * requires the shared-object type, bounds the program header table, and checks each segment's file
 * range against the file size.
 */
#include "platform/kernel/module/shared_object_check.h"

#include <elf.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace kernel {

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#else
#error "the machine's ELF code is not known here"
#endif

constexpr unsigned char kByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
// Caps the header count, so a corrupt value cannot make the vector below large.
constexpr std::uint16_t kMostProgramHeaders = 256;

bool read_at(int fd, void* into, std::size_t size, std::uint64_t offset) {
    auto* p = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
        // pread may return fewer bytes than asked, so the loop continues; 0 at end of file, or an
        // error, fails the read.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// True when [offset, offset + length) lies inside a file of `size` bytes.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // Subtracting after checking offset <= size means offset + length is never formed, so it
    // cannot wrap: an offset of 2^64 - 1 with length 2 is rejected.
    return offset <= size && length <= size - offset;
}

}  // namespace

bool is_loadable_shared_object(int fd, std::uint64_t size) {
    Elf64_Ehdr header{};
    if (size < sizeof header || !read_at(fd, &header, sizeof header, 0)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != kByteOrder ||
        header.e_ident[EI_VERSION] != EV_CURRENT || header.e_type != ET_DYN ||
        header.e_machine != kMachine || header.e_version != EV_CURRENT) {
        return false;
    }
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        header.e_phnum > kMostProgramHeaders ||
        !inside(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), size)) {
        return false;
    }
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!read_at(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff))
        return false;
    bool loads = false;
    for (const auto& s : segments) {
        if (s.p_type != PT_LOAD && s.p_type != PT_DYNAMIC) continue;
        // Only PT_LOAD and PT_DYNAMIC segments are checked, at least one PT_LOAD is required, and
        // no segment may hold more file bytes than memory bytes.
        if (!inside(s.p_offset, s.p_filesz, size) || s.p_filesz > s.p_memsz) return false;
        loads = loads || s.p_type == PT_LOAD;
    }
    return loads;
}

}  // namespace kernel
