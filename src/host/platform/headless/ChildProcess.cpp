/*
 * Forks and executes a program, then turns the status from waitpid into a ChildOutcome. Ended
 * polls without blocking, Wait repeats that poll until a deadline, and both pass the status to
 * Reap. Once reaped_ is set, the pid is neither waited for nor signalled again, because the system
 * may give the number to another process.
 */
#include "host/platform/headless/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>

namespace snowroll {

std::string ChildOutcome::Describe() const {
    if (!started) return "did not start";
    if (timedOut) return "killed after running past its time limit";
    if (exited) return fmt::format("exit code {}", exitCode);
    return fmt::format("ended by signal {} ({})", signal, strsignal(signal));
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& stderrFile) {
    // The argument strings, the pointer array and the path are built before fork, so the child
    // only makes system calls until execv. The pointers refer into args, which must not grow after
    // this.
    std::vector<std::string> args;
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = stderrFile.string();

    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (err >= 0) dup2(err, STDERR_FILENO);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; the parent sees this as exit code 127, not as a failed
        // Start.
        _exit(127);
    }
    outcome_ = ChildOutcome{};
    outcome_.started = true;
    reaped_ = false;
    return true;
}

void ChildProcess::Reap(int status) {
    reaped_ = true;
    if (WIFEXITED(status)) {
        outcome_.exited = true;
        outcome_.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome_.signal = WTERMSIG(status);
    }
}

bool ChildProcess::Ended() {
    if (reaped_ || pid_ < 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    Reap(status);
    return true;
}

void ChildProcess::Kill(int signal) {
    if (!reaped_ && pid_ > 0) kill(pid_, signal);
}

ChildOutcome ChildProcess::Wait(double limitSeconds) {
    if (pid_ < 0) return outcome_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!Ended()) {
        if (std::chrono::steady_clock::now() > deadline) {
            Kill(SIGKILL);
            int status = 0;
            // Blocks until the kill has taken effect. A child that exited just before it still
            // reports its exit code, with timedOut set as well.
            waitpid(pid_, &status, 0);
            Reap(status);
            outcome_.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return outcome_;
}

}  // namespace snowroll
