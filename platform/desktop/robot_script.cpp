/*
 * Runs a script of robot commands from a stream, one line at a time. Each line is split into words
 * with quoting, then handed to RobotCommand::run on a Client that is created when first needed and
 * replaced after the desktop is lost. After every line it prints its outcome and duration.
 */
#include "platform/desktop/robot_script.h"

#include <chrono>
#include <istream>
#include <memory>
#include <ostream>

#include "platform/desktop/robot_command.h"

namespace desktop {

// Quoted and plain parts join into one word, so ab"c d" gives "abc d", and '' gives an empty word
// because the quote sets in_word.
std::optional<std::vector<std::string>> RobotScript::split(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Escapes work only inside double quotes, and an unknown one keeps its character (\x gives
        // x). A backslash at the very end is kept literally, and the quote then stays open.
        if (quote == '"' && c == '\\' && i + 1 < line.size()) {
            char next = line[++i];
            word += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quote != 0) return std::nullopt;
    if (in_word) words.push_back(std::move(word));
    return words;
}

int RobotScript::run(Client::Options options, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    std::unique_ptr<Client> client;
    int status = 0;
    std::string line;
    while (std::getline(in, line)) {
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        auto start = std::chrono::steady_clock::now();
        // A line with an open quote counts as a bad line, status 2.
        int result = 2;
        auto words = split(line);
        if (!words) {
            err << "kyrobot: a quote is left open: " << line << "\n";
        } else {
            // Connect when first needed, and again after the desktop has
            // gone; only exec starts a server, as on the command line.
            if (!client || !client->connected()) {
                // The line that causes the connection decides whether a server may be started.
                options.start_server = !words->empty() && (*words)[0] == "exec";
                client = std::make_unique<Client>(options);
            }
            result = RobotCommand::run(*words, *client, out, err);
        }
        auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        out << (result == 0 ? "ok " : "failed ") << took.count() << std::endl;
        err.flush();
        // Once a 2 is recorded it stays; otherwise the latest failure wins. Results 1, 2, 1 answer
        // 2, and 0, 1, 0 answer 1.
        if (result != 0 && status != 2) status = result;
    }
    return status;
}

}  // namespace desktop
