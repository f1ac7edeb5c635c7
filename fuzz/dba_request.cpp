// The DBA reading a request file. Its layout leaves no choice, so a request
// read as good must be exactly the bytes that its own records make; and the
// query text of a good request goes through the DBA's grammar, whose report
// must point inside the text.
#include <cstdlib>
#include <string>

#include "core/cp1252.h"
#include "core/request.h"
#include "core/sql_syntax.h"
#include "dba_exchange.h"
#include "support/sandbox.h"

namespace {

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void record(std::string& out, std::uint16_t type, const std::string& data) {
    put(out, type, 2);
    put(out, type == RecEnd ? 0u : static_cast<std::uint32_t>(out.size() + 4 + data.size()), 4);
    out += data;
}

std::string encode(const dba::Request& r) {
    std::string out;
    record(out, RecVersion, std::string("\x01\x00", 2));
    record(out, RecUserId, r.user + '\0');
    record(out, RecPassword, r.password + '\0');
    record(out, RecText, r.text + '\0');
    record(out, RecEnd, "");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Sandbox& sandbox = fuzz::Sandbox::get();
    const std::string path = sandbox.home() + "/DBA00001.REQ";
    sandbox.write(path, data, size);
    const dba::RequestReadResult result = dba::read_request(path);
    if (!result.ok) {
        if (result.error.empty()) std::abort();
        return 0;
    }
    if (encode(result.request) != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
    const std::string utf8 = dba::cp1252_to_utf8(result.request.text);
    const dba::SyntaxReport report = dba::check_syntax(utf8);
    if (!report.ok && report.offset + report.length > utf8.size()) std::abort();
    return 0;
}
