#pragma once
// Runs another program as a child process and waits for it, for the soak and
// the kill test: its stderr goes to a file, and it can be killed mid-run.
#include <filesystem>
#include <string>
#include <vector>

namespace snowroll {

struct ChildOutcome {
    bool started = false;
    bool exited = false;  // ended through exit(); otherwise a signal ended it
    int exitCode = 0;
    int signal = 0;
    bool timedOut = false;  // killed for running past its limit

    std::string Describe() const;
};

class ChildProcess {
public:
    // Starts `program` with `arguments`, stderr into `stderrFile` (stdout is dropped).
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& stderrFile);
    // Waits for the end; a child still running after `limitSeconds` of wall time is killed.
    ChildOutcome Wait(double limitSeconds);
    // True once the child has ended (it is then reaped and Wait returns at once).
    bool Ended();
    void Kill(int signal);
    int Pid() const { return pid_; }

private:
    int pid_ = -1;
    bool reaped_ = false;
    ChildOutcome outcome_;
    void Reap(int status);
};

}  // namespace snowroll
