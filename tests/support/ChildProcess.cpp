/*
 * Runs a check in a forked process and carries its result back as text through a pipe. The child
 * writes its report and exits; the parent reads until the pipe ends, then reaps the child. Success
 * needs both the report "ok" and exit status 0, and is returned as an empty string.
 */
#include "tests/support/ChildProcess.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr unsigned kNobody = 65534;

bool WriteAll(int fd, const std::string& text) {
    // A write may take only part of the text, so the loop goes on from the first byte not yet
    // written.
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

unsigned UnprivilegedUid() {
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

unsigned UnprivilegedGid() {
    return ::geteuid() == 0 ? kNobody : ::getegid();
}

std::string RunInChild(const std::function<std::string()>& check, Privileges privileges) {
    int fds[2];
    if (::pipe(fds) != 0) return "cannot make a pipe";
    pid_t child = ::fork();
    if (child < 0) return "cannot fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        // The order matters: once setuid has given up root, the groups can no longer be changed.
        if (privileges == Privileges::Drop && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            result = "cannot drop to the user nobody";
        else
            result = check();
        // "ok" marks a finished check, so a crash is never read as success.
        bool sent = WriteAll(fds[1], result.empty() ? "ok" : "failed: " + result);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    // Ends only when every write end is closed, which is why the parent closed its own copy first.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (report == "ok" && WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    if (report.empty())
        return "the child ended without a report (status " + std::to_string(status) + ")";
    return report;
}

}  // namespace testing_support
