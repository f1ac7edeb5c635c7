#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>

#include "core/engine_registry.h"

namespace dba {

// The open sessions of a serving DBA: one per KY user for engines that keep
// their sessions open (a server connection, a database file), made again when the settings
// change, when the user logs in with another password, or when the session
// has broken. Engines that do not keep sessions open are opened for each
// query. Used by one thread at a time.
class EngineSessions {
public:
    EngineSessions();
    ~EngineSessions();
    EngineSessions(const EngineSessions&) = delete;
    EngineSessions& operator=(const EngineSessions&) = delete;

    // Takes the engine, the settings and the login; answers the user's
    // session (kept from an earlier query when it is still usable, else
    // opened now), or null with the reason in failure.
    Engine* session(const EngineKind& kind, const DbaSettings& settings, const Login& login,
                    OpenFailure& failure);

    // Takes an engine the caller got from session(); ends that session
    // when it has broken, so that the next query opens a new one.
    void release(Engine* engine);

    // Ends every session.
    void close_all();

private:
    using Digest = std::array<unsigned char, 32>;
    struct Kept {
        std::string settings;  // what the session was opened for
        Digest login{};        // keyed digest of name and password
        std::unique_ptr<Engine> engine;
    };

    // Takes a login; answers its keyed digest.
    Digest digest(const Login& login) const;

    std::array<unsigned char, 32> key_{};
    std::map<std::string, Kept> kept_;  // by user
    std::unique_ptr<Engine> transient_;
};

}  // namespace dba
