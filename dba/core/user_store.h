#pragma once
#include <string>

namespace dba {

// The DBA's users, kept in one file (mode 0600) of lines "name:hash", where
// hash is libsodium's crypto_pwhash_str (Argon2id, salted, with its cost in
// the string). Passwords are never stored or shown. Changes are written to a
// temporary file and renamed into place.
class UserStore {
public:
    // Takes the path of the users file (which need not exist yet).
    explicit UserStore(std::string path) : path_(std::move(path)) {}

    // Takes a name and a password; adds the user, or gives an existing one
    // the new password. Answers "" on success, else why it failed (a name
    // that is empty, longer than 64 characters or holds ':' or control
    // characters; a file that cannot be written).
    std::string add(const std::string& name, const std::string& password);

    // Takes a name; removes that user. Answers "" on success, else why not
    // (no such user; a file that cannot be written).
    std::string remove(const std::string& name);

    // Takes a name and a password; answers whether they match a user. A
    // missing or unreadable file matches nobody. Successful checks are
    // remembered for the life of the process (keyed by a keyed hash of name
    // and password, never the password itself) until the file changes.
    bool verify(const std::string& name, const std::string& password) const;

private:
    std::string path_;
};

}  // namespace dba
