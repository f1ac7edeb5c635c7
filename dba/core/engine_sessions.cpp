/*
 * Keeps one open engine per user name for engines with keep_open, and reuses it only while the
 * settings string, the keyed login digest and usable() all still agree; otherwise it opens a new
 * engine through the engine kind. Other engines get a fresh engine on each call. The random key is
 * made once per instance, so digests compare only within one EngineSessions.
 */
#include "core/engine_sessions.h"

#include <sodium.h>

namespace dba {

EngineSessions::EngineSessions() {
    randombytes_buf(key_.data(), key_.size());
}

EngineSessions::~EngineSessions() = default;

EngineSessions::Digest EngineSessions::digest(const Login& login) const {
    Digest out{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_.data(), key_.size(), out.size());
    // Prefixing the user's length keeps name and password apart: user "ab" with password "c"
    // hashes "2:abc", and user "a" with "bc" hashes "1:abc".
    const std::string size = std::to_string(login.user.size()) + ":";
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(size.data()),
                              size.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(login.user.data()),
                              login.user.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(login.password.data()),
                              login.password.size());
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

Engine* EngineSessions::session(const EngineKind& kind, const DbaSettings& settings,
                                const Login& login, OpenFailure& failure) {
    // The engine answered by the previous transient call is destroyed here, so a caller must not
    // hold it across calls.
    transient_.reset();
    if (!kind.keep_open) {
        transient_ = kind.open(settings, login, failure);
        return transient_.get();
    }
    const std::string opened_for = std::string(kind.name) + '\n' + settings.connection + '\n' +
                                   settings.login + '\n' + settings.database + '\n' +
                                   std::to_string(settings.lock_wait_ms);
    const Digest login_digest = digest(login);
    auto found = kept_.find(login.user);
    if (found != kept_.end()) {
        Kept& kept = found->second;
        if (kept.settings == opened_for &&
            sodium_memcmp(kept.login.data(), login_digest.data(), login_digest.size()) == 0 &&
            kept.engine->usable()) {
            return kept.engine.get();
        }
        // The stale session is closed before the new one is opened; if that open fails, the user
        // is left with no session.
        kept_.erase(found);
    }
    std::unique_ptr<Engine> engine = kind.open(settings, login, failure);
    if (!engine) return nullptr;
    Kept& kept = kept_[login.user];
    kept.settings = opened_for;
    kept.login = login_digest;
    kept.engine = std::move(engine);
    return kept.engine.get();
}

void EngineSessions::release(Engine* engine) {
    // Engines that still work stay kept, and transient engines are never in kept_, so the search
    // finds nothing for them.
    if (!engine || engine->usable()) return;
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->second.engine.get() == engine) {
            kept_.erase(it);
            return;
        }
    }
}

void EngineSessions::close_all() {
    kept_.clear();
    transient_.reset();
}

}  // namespace dba
