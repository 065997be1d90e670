#pragma once
// The sample cross-promotion server (scripts/promo-server) started for one test: a real
// HTTPS server on a free loopback port, with a certificate made in the test's own folder.
// It is stopped, by its process id, when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct HttpsServerOptions {
    std::string root;      // the folder it serves
    std::string stateDir;  // certificate and server.log
    std::string certName = "localhost";
    std::vector<std::string> extraArguments;  // e.g. "--status", "/ad/1.json=500"
};

class HttpsTestServer {
public:
    explicit HttpsTestServer(HttpsServerOptions options);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool started() const { return !address_.empty(); }
    // "https://127.0.0.1:PORT"; empty when the server did not start (error() says why).
    const std::string& address() const { return address_; }
    const std::string& error() const { return error_; }
    // The certificate a client must trust (made for certName).
    std::string certificate() const;
    // The request lines of server.log so far: "GET /ad/1.json 200", oldest first.
    std::vector<std::string> requests() const;
    int count(const std::string& requestLine) const;

    // A loopback port that nothing listens on (bound, then closed again).
    static int UnusedPort();

private:
    HttpsServerOptions options_;
    pid_t pid_ = -1;
    std::string address_;
    std::string error_;
};

}  // namespace testing_support
