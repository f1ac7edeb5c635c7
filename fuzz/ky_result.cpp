// KY decoding the derived table of a response (RecText with its runs of
// spaces) three ways, which must agree: character by character, into a local
// block for a new pad, and into an output file.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "exchange/exchange_file.h"
#include "exchange/result_delivery.h"
#include "exchange/result_reader.h"
#include "support/ky_session.h"
#include "support/sandbox.h"

namespace {

// Decoded text beyond this is not compared (runs make 65,535 spaces each).
constexpr std::size_t kMostCompared = 1u << 20;
constexpr UINT kBlockRoom = 24000;

// The decoded text, or nothing when it is longer than kMostCompared.
bool decode(HFILE file, LONG length, std::string& out) {
    BYTE buffer[RESULT_CHUNK];
    ResultReader reader;
    StartResultReader(&reader, buffer, static_cast<DWORD>(length));
    for (int c; (c = ResultGetChar(file, &reader)) != 0;) {
        if (c < 1 || c > 255) std::abort();
        out += static_cast<char>(c);
        if (out.size() > kMostCompared) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::KySession& ky = fuzz::KySession::get();
    const HFILE file = ky.open_response(data, size);
    if (file < 0) std::abort();
    const LONG length = FindRecord(file, RecText);
    std::string text;
    if (length < 0 || !decode(file, length, text)) {
        _lclose(file);
        return 0;
    }

    FindRecord(file, RecText);
    if (const HLOCAL block = DecodeResultBlock(file, length, kBlockRoom)) {
        const char* p = LocalLock(block);
        if (p == nullptr || text != p) std::abort();
        LocalUnlock(block);
        LocalFree(block);
    } else if (text.size() + 1 <= kBlockRoom) {
        std::abort();  // it fits, so it must have been kept
    }

    char name[] = "C:\\DECODED.TXT";
    const HFILE out = _lcreat(name, 0);
    FindRecord(file, RecText);
    if (WriteResultFile(out, name, file, TRUE, length) != 1) std::abort();
    _lclose(out);
    _lclose(file);
    std::ifstream in(fuzz::Sandbox::get().home() + "/DECODED.TXT", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    if (written != text) std::abort();
    return 0;
}
