/*
 * Starts the Python server as a child process, learns its address from its standard output, and
 * stops it in the destructor. The constructor does not throw on a failed start but leaves the
 * address empty and fills the error, so callers check started() first. Requests are not tracked in
 * memory: they are read from the server's log file on each call.
 */
#include "tests/support/HttpsTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>

extern char** environ;

namespace testing_support {
namespace {

std::string SourceDir() {
    const char* dir = std::getenv("CITYDRIVE_SOURCE_DIR");
    // Without the variable, the script is looked for relative to the current directory.
    return dir ? dir : ".";
}

}  // namespace

HttpsTestServer::HttpsTestServer(HttpsServerOptions options) : options_(std::move(options)) {
    std::vector<std::string> args = {"python3",     SourceDir() + "/scripts/promo-server",
                                     "--port",      "0",
                                     "--root",      options_.root,
                                     "--state-dir", options_.stateDir,
                                     "--cert-name", options_.certName};
    args.insert(args.end(), options_.extraArguments.begin(), options_.extraArguments.end());
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        error_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string errLog = options_.stateDir + "/stderr.log";
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errLog.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or read would never report the end of output
    // if the server exits early.
    close(out[1]);
    if (spawned != 0) {
        // Restores the "no child" value, so that the destructor signals nothing.
        pid_ = -1;
        close(out[0]);
        error_ = "python3 could not be started";
        return;
    }
    // The first line names the address; making a certificate takes well under a second.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Output may arrive in pieces, so they are joined until a newline comes. Polling for at most
    // 100 ms at a time lets the 20 second deadline be noticed even when the server stays silent.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    std::smatch match;
    if (std::regex_search(line, match, std::regex("listening on (https://[^ ]+)"))) {
        address_ = match[1];
    } else {
        error_ = "promo-server did not start (see " + errLog + "): " + line;
    }
}

HttpsTestServer::~HttpsTestServer() {
    // A pid of 0 or below would make kill address a whole group of processes instead of one child.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string HttpsTestServer::certificate() const {
    // The name "localhost" gives cert.pem; a name such as "other" gives cert-other.pem.
    std::string suffix = options_.certName == "localhost" ? "" : "-" + options_.certName;
    return options_.stateDir + "/cert" + suffix + ".pem";
}

std::vector<std::string> HttpsTestServer::requests() const {
    std::vector<std::string> lines;
    std::ifstream log(options_.stateDir + "/server.log");
    // Captures the quoted method and path, then the status: "GET /a" 200 becomes GET /a 200. Log
    // lines of another shape are skipped.
    std::regex request("\"([A-Z]+ [^\"]+)\" ([0-9]+)");
    std::string line;
    std::smatch match;
    while (std::getline(log, line))
        if (std::regex_search(line, match, request))
            lines.push_back(match[1].str() + " " + match[2].str());
    return lines;
}

int HttpsTestServer::count(const std::string& requestLine) const {
    int n = 0;
    // The whole line must match, status included, so "GET /a 200" does not count a "GET /a 404".
    for (const auto& line : requests()) n += line == requestLine;
    return n;
}

int HttpsTestServer::UnusedPort() {
    // The port is left at 0, so bind lets the system pick a free one and getsockname reads back
    // which it was.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    close(fd);
    return port;
}

}  // namespace testing_support
