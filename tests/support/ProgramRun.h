#pragma once
// Runs a real program (the game itself, for tests of what a player or a shell
// sees): no shell in between, its output collected, and a way to wait for a
// line on its error stream and then signal it.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;  // -1 when it ended by a signal
    int signal = 0;     // the signal that ended it, or 0
    std::string out, err;
};

class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& args);
    // Kills it if it still runs.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Reads until a line of the error stream holds `fragment`: false when the program
    // ended or the seconds passed first.
    bool WaitForLine(std::string_view fragment, double seconds);
    void Signal(int signal);
    // Waits for the end (killing it after the seconds) and returns what it did.
    ProgramResult Wait(double seconds);

private:
    // Reads what is there within `seconds`; false when both streams are closed.
    bool ReadSome(double seconds);

    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    std::size_t errScanned_ = 0;
    ProgramResult result_;
};

// Runs it to the end.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         double seconds = 120);

}  // namespace testing_support
