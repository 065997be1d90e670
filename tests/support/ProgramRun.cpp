/*
 * Forks and executes a program with its output and error streams on two pipes, and collects both
 * into one result. WaitForLine and Wait share ReadSome, so text read while waiting for a line is
 * still in the final result. Wait reaps the child and forgets its pid, after which Signal and the
 * destructor no longer send anything.
 */
#include "tests/support/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace testing_support {
namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args) {
    int out[2], err[2];
    // Close-on-exec keeps the pipes' original descriptors out of the program; the copies made by
    // dup2 stay open across exec. An extra write end left open there could hold back the end of
    // the stream.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) ::close(outFd_);
    if (errFd_ >= 0) ::close(errFd_);
}

bool RunningProgram::ReadSome(double seconds) {
    // A closed stream has descriptor -1, which poll ignores, so one stream can end before the
    // other.
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (outFd_ < 0 && errFd_ < 0) return false;
    // A timeout also returns true, as the streams are still open; callers keep their own deadline.
    if (::poll(fds, 2, static_cast<int>(seconds * 1000)) <= 0) return true;
    char buffer[8192];
    int* fd[2] = {&outFd_, &errFd_};
    std::string* text[2] = {&result_.out, &result_.err};
    for (int i = 0; i < 2; ++i) {
        // POLLHUP counts as readable, because read must then return 0 for the stream to be closed
        // below.
        if (*fd[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        ssize_t n = ::read(*fd[i], buffer, sizeof buffer);
        if (n > 0) {
            text[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
            ::close(*fd[i]);
            *fd[i] = -1;
        }
    }
    return outFd_ >= 0 || errFd_ >= 0;
}

bool RunningProgram::WaitForLine(std::string_view fragment, double seconds) {
    const double end = Now() + seconds;
    for (;;) {
        // Only whole lines count: a fragment is found once its line has ended.
        std::size_t lineEnd;
        // The scan position moves past each line it has checked, so a later call looks only at
        // newer lines and cannot match the same one twice.
        while ((lineEnd = result_.err.find('\n', errScanned_)) != std::string::npos) {
            std::string_view line(result_.err.data() + errScanned_, lineEnd - errScanned_);
            errScanned_ = lineEnd + 1;
            if (line.find(fragment) != std::string_view::npos) return true;
        }
        double left = end - Now();
        if (left <= 0 || !ReadSome(left)) return false;
    }
}

void RunningProgram::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

ProgramResult RunningProgram::Wait(double seconds) {
    const double end = Now() + seconds;
    while (Now() < end && ReadSome(end - Now())) {
    }
    if (outFd_ >= 0 || errFd_ >= 0) ::kill(pid_, SIGKILL);  // out of time
    // Collects what is still in the pipes until both have ended, before the child is reaped.
    while (ReadSome(1)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Once reaped, the pid may be given to another process, so it must not be signalled again.
    pid_ = -1;
    if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
    return result_;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         double seconds) {
    RunningProgram run(program, args);
    return run.Wait(seconds);
}

}  // namespace testing_support
