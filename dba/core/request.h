#pragma once
#include <string>

namespace dba {

// One query as KY sends it: the login and the pad's whole text, all in
// Windows-1252 and without their terminating NULs.
struct Request {
    std::string user;
    std::string password;
    std::string text;
};

// What reading a request file gives: the request, or why there is none.
struct RequestReadResult {
    bool ok = false;
    Request request;
    std::string error;  // set when !ok, for the error answer
};

// Takes the path of a request file; answers its request when the file holds,
// in this order and nothing else, RecVersion 1, RecUserId, RecPassword,
// RecText (each text with exactly one NUL, at its end) and RecEnd with next 0
// ending the file. Anything else (missing or unreadable file, a next that does
// not lead forward or points past the end, a truncated record, a foreign
// record, bytes after RecEnd, a file over 16 MiB) answers ok = false with a
// short reason.
RequestReadResult read_request(const std::string& path);

}  // namespace dba
