// One "kyrobot script" process: robot commands over one connection, without a
// process start per command.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class RobotScriptProcess {
public:
    // What one command gave: 0 done, 1 failed, -1 the tool did not answer in
    // time (it is then stopped); its output; the time it took by its own
    // clock (-1 when unknown).
    struct Answer {
        int status = -1;
        std::string out;
        long micros = -1;
    };

    // Starts `robot` (the tool's path) with "script" and `env`.
    RobotScriptProcess(const std::string& robot, const std::vector<std::string>& env);
    // Closes its input and waits for it to end.
    ~RobotScriptProcess();
    RobotScriptProcess(const RobotScriptProcess&) = delete;
    RobotScriptProcess& operator=(const RobotScriptProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // Runs one command (its words as on the command line); waits for its
    // answer at most `seconds`.
    Answer run(const std::vector<std::string>& words, int seconds = 15);

    // The line of a script that gives these words back.
    static std::string line_of(const std::vector<std::string>& words);

private:
    void stop();

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string pending_;  // read, not yet taken
};
