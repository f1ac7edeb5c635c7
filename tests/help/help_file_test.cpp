// Compiled help files: what the writer writes the reader gives back, and a
// damaged or hostile file is refused with a message, never a crash or a hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "help_file.h"
#include "help_render.h"
#include "help_source.h"
#include "help_writer.h"

namespace {

// Topic numbers: index is 1, keys has none, pad is 7. The browse numbers main:1 for pad and main:2
// for keys put pad before keys. The contents topic lists "Index" and keys lists "index", and the
// tests below expect these two to become one keyword.
const char kSource[] =
    "@title Small Help\n"
    "@topic index 1\n@title Contents\n@contents\n@keywords contents; Index\n"
    "== Welcome\nSee **the [[keys|keys]]** and a //[[?pad|pad]]//.\n"
    "- item one\n| **Ctrl+X** | Execute |\n"
    "@topic keys\n@title Keys\n@keywords keyboard; Keys; index\n@browse main:2\nKeys.\n"
    "@topic pad 7\n@title Pad\n@browse main:1\nA pad.\n";

help::Document small_document() {
    auto r = help::read_help_source(kSource);
    // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions that return void.
    EXPECT_TRUE(r.errors.empty());
    return r.document;
}

std::vector<std::uint8_t> small_file() {
    return help::write_help_file(small_document());
}

// Every refusal message names the file as "SMALL.HLP", the name passed here.
std::optional<help::HelpFile> parse(const std::vector<std::uint8_t>& bytes, std::string& error) {
    return help::HelpFile::parse(bytes, "SMALL.HLP", error);
}

TEST(HelpFile, ReadsBackWhatWasWritten) {
    std::string error;
    auto file = parse(small_file(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->document(), small_document());
    EXPECT_EQ(file->title(), "Small Help");
    EXPECT_EQ(file->contents().title, "Contents");
    EXPECT_EQ(help_test::render(file->contents()),
              "H:Welcome\nP:See *the *{*keys*>keys} and a {/pad/?pad}.\nB:item one\n"
              "K:*Ctrl+X* | Execute");
    // Topic lookup ignores case: "KEYS" finds the topic keys.
    ASSERT_NE(file->topic("KEYS"), nullptr);
    EXPECT_EQ(file->topic("KEYS")->previous, "pad");
    EXPECT_EQ(file->topic("nothing"), nullptr);
    EXPECT_EQ(file->topic_by_number(7)->context, "pad");
    // No topic has the number 0, and keys, which has no number, is not found this way either.
    EXPECT_EQ(file->topic_by_number(0), nullptr);
}

TEST(HelpFile, KeywordPrefixSearch) {
    std::string error;
    auto file = parse(small_file(), error);
    ASSERT_TRUE(file) << error;
    struct Case {
        const char* prefix;
        std::vector<std::string> keywords;
    } const cases[] = {
        {"", {"contents", "Index", "keyboard", "Keys"}},
        {"key", {"keyboard", "Keys"}},
        {"KEYS", {"Keys"}},
        {"i", {"Index"}},
        {"keyz", {}},
        {"zz", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto* e : file->keywords_with_prefix(c.prefix))
            got.push_back(e->keyword);
        EXPECT_EQ(got, c.keywords) << c.prefix;
    }
    EXPECT_EQ(file->keyword("index")->topics, (std::vector<std::string>{"index", "keys"}));
    EXPECT_EQ(file->keyword("inde"), nullptr);
    // keyword_position answers where a text would go in that sorted order: "d" goes after
    // "contents" (0) at 1, and "zz" goes after all four at 4.
    EXPECT_EQ(file->keyword_position("d"), 1u);
    EXPECT_EQ(file->keyword_position("zz"), 4u);
}

TEST(HelpFile, RefusedFilesSayWhy) {
    auto bytes = small_file();
    auto newer = bytes;
    // Byte 8 holds the version, as in raw_file's header. Sealing the checksum again means that
    // only the version check can refuse this file, and the message gives the number 2.
    newer[8] = 2;
    help::seal_checksum(newer);
    // One byte over the size limit, with the real file at its start, so only the size check can
    // refuse it.
    std::vector<std::uint8_t> big(help::HelpFile::kMaxFileSize + 1, 0);
    std::copy(bytes.begin(), bytes.end(), big.begin());
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* error;
    } const cases[] = {
        {{}, "The file SMALL.HLP is not a help file."},
        {{'M', 'Z', 0, 0, 0, 0, 0, 0, 0, 0}, "The file SMALL.HLP is not a help file."},
        {{bytes.begin(), bytes.begin() + 40}, "The file SMALL.HLP is damaged (it is cut short)."},
        {{bytes.begin(), bytes.end() - 1},
         "The file SMALL.HLP is damaged (its length is not the length it records)."},
        {newer, "The file SMALL.HLP was written by a different version of the help compiler (2)."},
        {big, "The file SMALL.HLP is too large to be a help file."},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.bytes, error));
        EXPECT_EQ(error, c.error);
    }
}

// The checksum is not sealed again here, so each cut length from 0 to size-1, and each one-bit
// change, must be refused. The second loop parses the file size × 8 times.
TEST(HelpFile, EveryTruncationAndBitFlipIsRefused) {
    const auto bytes = small_file();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(parse({bytes.begin(), bytes.begin() + n}, error)) << n;
        EXPECT_FALSE(error.empty());
    }
    for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        auto flipped = bytes;
        // bit / 8 picks the byte and bit % 8 the bit in it: bit 19 flips bit 3 of byte 2.
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        std::string error;
        EXPECT_FALSE(parse(flipped, error)) << bit;
    }
}

// With the checksum sealed again, a damaged file gets past it to the checks of
// its structure: each must hold (refused or read, never a crash).
TEST(HelpFile, StructureIsCheckedBehindTheChecksum) {
    const auto bytes = small_file();
    // Writes little-endian, the same way raw_file lays out its words.
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    struct Case {
        std::size_t at;
        std::uint32_t value;
        const char* reason;
    } const cases[] = {
        {28, 3, "its contents topic is missing"},
        {44, 0xFFFFFFF, "its sections do not fit"},
        {44, 0, "its sections do not fit"},
        {52, 0x40000000, "its sections do not fit"},
        {68, 0xFFFFFFFF, "its sections do not fit"},
        {24, 0x7FFFFFFF, "a text lies outside its section"},
        {20, 0xFFFFFFF0, "a text lies outside its section"},
    };
    for (const auto& c : cases) {
        auto b = bytes;
        put32(b, c.at, c.value);
        help::seal_checksum(b);
        std::string error;
        EXPECT_FALSE(parse(b, error)) << c.at;
        EXPECT_EQ(error, std::string("The file SMALL.HLP is damaged (") + c.reason + ").") << c.at;
    }
    // Every single-bit change of the structure, sealed again.
    for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        auto b = bytes;
        b[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        help::seal_checksum(b);
        std::string error;
        if (!parse(b, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

// A file laid out by hand, as a hostile program could: topics named "a", "b",
// ... with the given texts, and one keyword "k" naming `refs` times topic 0.
std::vector<std::uint8_t> raw_file(const std::vector<std::string>& texts, std::size_t refs) {
    // The sections are filled one by one, then laid after the 72-byte header in the order strings,
    // topics, keywords, keyword references, text.
    std::vector<std::uint8_t> strings, topics, keywords, refs_bytes, text;
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A topic record starts with its name's offset in strings and its length, 1. Six words
        // follow, so each record is 8 words.
        put32(topics, strings.size());
        put32(topics, 1);
        // Topic names are single letters from 'a', so the 17 texts of the largest case are named
        // 'a' to 'q'.
        strings.push_back(static_cast<std::uint8_t>('a' + i));
        for (std::size_t v : {std::size_t{0}, std::size_t{0}, std::size_t{0},
                              std::size_t{0xFFFFFFFF}, std::size_t{0xFFFFFFFF}, texts[i].size()})
            put32(topics, v);  // empty title, no number, no neighbours, the text's length
        text.insert(text.end(), texts[i].begin(), texts[i].end());
    }
    // The keyword record: the name's offset and length, then how many references follow.
    put32(keywords, strings.size());
    put32(keywords, 1);
    strings.push_back('k');
    put32(keywords, refs);
    // Each reference is a 0, so every one names topic 0.
    for (std::size_t i = 0; i < refs; ++i)
        put32(refs_bytes, 0);
    // Eight magic bytes, then version 1. The 72 that follows matches where the first section
    // begins below.
    std::vector<std::uint8_t> out = {'K', 'Y', 'H', 'L', 'P', 0x1A, 0x0D, 0x0A, 1, 0, 72, 0};
    put32(out, 0);  // file size, below
    put32(out, 0);  // checksum
    put32(out, 0);
    put32(out, 0);  // empty title
    put32(out, 0);  // contents: topic 0
    std::size_t at = 72;
    // Each section's offset and count go into the header. Counts are in bytes for strings and
    // text, and in records or references otherwise. The offset goes up by each section's byte
    // size.
    for (auto [section, count] : {std::pair{&strings, strings.size()},
                                  {&topics, texts.size()},
                                  {&keywords, std::size_t{1}},
                                  {&refs_bytes, refs},
                                  {&text, text.size()}}) {
        put32(out, at);
        put32(out, count);
        at += section->size();
    }
    for (auto* section : {&strings, &topics, &keywords, &refs_bytes, &text})
        out.insert(out.end(), section->begin(), section->end());
    // The file size at offset 12 can be written only once every section has been added.
    for (int i = 0; i < 4; ++i)
        out[12 + i] = static_cast<std::uint8_t>(out.size() >> (8 * i));
    // Sealed last, so the checksum covers the size just written.
    help::seal_checksum(out);
    return out;
}

// Bounds keep a small hostile file from making a huge document.
TEST(HelpFile, CountsBeyondTheBoundsAreRefused) {
    const std::string block("\x01\x01x\x00", 4);  // a paragraph "x"
    std::string full;
    // 4096 blocks make the fullest text that is still read: one more block is refused. 16 full
    // texts are read but 17 are not, so the limit on blocks holds over the whole file as well as
    // per topic.
    for (int i = 0; i < 4096; ++i)
        full += block;
    struct Case {
        std::vector<std::string> texts;
        std::size_t refs;
        const char* error;  // nullptr: read
    } const cases[] = {
        {{block}, 1, nullptr},
        {{block}, 65536, nullptr},
        {{block}, 65537, "it has too many keywords"},
        {{full}, 1, nullptr},
        {{full + block}, 1, "it has too many blocks"},
        {std::vector<std::string>(16, full), 1, nullptr},
        {std::vector<std::string>(17, full), 1, "it has too many blocks"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto file = parse(raw_file(c.texts, c.refs), error);
        if (c.error == nullptr) {
            EXPECT_TRUE(file) << error;
        } else {
            EXPECT_FALSE(file);
            EXPECT_EQ(error, std::string("The file SMALL.HLP is damaged (") + c.error + ").");
        }
    }
}

TEST(HelpFile, RandomDamageNeverCrashes) {
    const auto bytes = small_file();
    // A fixed seed makes every run draw the same damage, so a failure can be repeated.
    std::mt19937 random(17);
    for (int round = 0; round < 20000; ++round) {
        auto b = bytes;
        // Each round changes 1 to 8 random bytes. One round in four also cuts the file to a random
        // length from 0 to size-1.
        int changes = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < changes; ++k)
            b[random() % b.size()] = static_cast<std::uint8_t>(random());
        if (random() % 4 == 0) b.resize(random() % b.size());
        help::seal_checksum(b);
        std::string error;
        if (!parse(b, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(HelpFile, OpensOnlyRegularFiles) {
    // Named after the process id, like the hc tests' folder.
    auto dir = std::filesystem::temp_directory_path() / ("ky-help-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto bytes = small_file();
    {
        std::ofstream out(dir / "SMALL.HLP", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Opening a FIFO for reading blocks until a writer appears, so an open that did not refuse it
    // would hang the test.
    ASSERT_EQ(mkfifo((dir / "FIFO.HLP").c_str(), 0600), 0);
    std::string error;
    EXPECT_TRUE(help::HelpFile::open(dir / "SMALL.HLP", error)) << error;
    EXPECT_FALSE(help::HelpFile::open(dir / "MISSING.HLP", error));
    // A missing file gets its own message, not the one for a file that isn't a help file.
    EXPECT_EQ(error, "Cannot find the file " + (dir / "MISSING.HLP").string() + ".");
    EXPECT_FALSE(help::HelpFile::open(dir / "FIFO.HLP", error));  // would wait for a writer
    EXPECT_EQ(error, "The file " + (dir / "FIFO.HLP").string() + " is not a help file.");
    // A directory is refused as well.
    EXPECT_FALSE(help::HelpFile::open(dir, error));
    std::filesystem::remove_all(dir);
}

}  // namespace
