#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "core/settings.h"
#include "core/sql_lexer.h"

namespace dba {

// The login of a request, in UTF-8.
struct Login {
    std::string user;
    std::string password;
};

// Why an engine could not be opened.
struct OpenFailure {
    std::string message;  // for the error answer (never holds a password)
    bool login = false;   // the server refused the login
};

// One engine the DBA can run queries on, as WIN.INI's Engine= names it.
struct EngineKind {
    std::string_view name;  // the name Engine= gives (matched in any case)
    SqlDialect dialect;     // how its texts split and which tokens it takes
    bool server_logins;     // it can check KY's logins itself (Login=Server)
    bool keep_open;         // a user's session stays open between queries
    // Takes the settings and the login; answers an open engine (making the
    // engine's sample database first when the settings name no database), or
    // null with the reason in failure.
    std::unique_ptr<Engine> (*open)(const DbaSettings& settings, const Login& login,
                                    OpenFailure& failure);
    // Takes the settings; answers what the DBA's window shows of the
    // database (never a password).
    std::string (*describe)(const DbaSettings& settings);
};

// Answers the engines the DBA knows, in the order they are listed.
const std::vector<EngineKind>& engine_kinds();

// Takes a name from Engine=; answers its engine (names match in any case), or
// null when the DBA knows none of that name.
const EngineKind* find_engine(std::string_view name);

// Takes an unknown name from Engine=; answers the error text that names the
// known engines.
std::string unknown_engine_text(std::string_view name);

}  // namespace dba
