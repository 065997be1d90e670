// Web requests against a real HTTPS server on loopback, its certificate made for the test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/net/WebRequest.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TempDir.h"

namespace {

using engine::net::WebRequest;
using engine::net::WebRequestOptions;
using engine::net::WebResult;
using testing_support::HttpsTestServer;

// Runs the transfers until the request is done (a few seconds at most).
void Finish(WebRequest& request) {
    // When the 15 seconds run out the loop simply ends, so a stuck request shows up in the
    // caller's checks instead of hanging the run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline)
        engine::net::WaitForTransfers(20);
}

// Both servers serve the same files and are shared by the whole suite. They differ in the name on
// their certificate: localhost for one and other.invalid for the other.
class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir;
        std::filesystem::create_directories(dir_->fsPath() / "root");
        std::ofstream(dir_->file("root/hello.txt")) << "hello";
        std::ofstream(dir_->file("root/big.bin")) << std::string(100000, 'x');
        std::ofstream(dir_->file("root/page.txt")) << std::string(1000, 'p');
        // The extra arguments make this server break off its answer for big.bin, which the cut
        // short case relies on.
        server_ = new HttpsTestServer(
            {dir_->file("root"), dir_->path(), "localhost", {"--cut", "/big.bin"}});
        other_ = new HttpsTestServer({dir_->file("root"), dir_->path(), "other.invalid", {}});
    }
    static void TearDownTestSuite() {
        // The servers go before the directory they serve from.
        delete other_;
        delete server_;
        delete dir_;
    }
    // A failed assertion here skips the test body, so a server that did not start reports its own
    // error rather than a puzzling connection failure.
    void SetUp() override {
        ASSERT_TRUE(server_->started()) << server_->error();
        ASSERT_TRUE(other_->started()) << other_->error();
    }
    // Makes a request accept the given server's own certificate. Requests with default options
    // lack this and are refused.
    WebRequestOptions Trusting(const HttpsTestServer& server) {
        WebRequestOptions options;
        options.caFile = server.certificate();
        return options;
    }

    static testing_support::TempDir* dir_;
    static HttpsTestServer* server_;
    static HttpsTestServer* other_;
};

testing_support::TempDir* WebRequestTest::dir_ = nullptr;
HttpsTestServer* WebRequestTest::server_ = nullptr;
HttpsTestServer* WebRequestTest::other_ = nullptr;

TEST_F(WebRequestTest, AnswersCarryTheirStatusAndBody) {
    auto hello = WebRequest::Get(server_->address() + "/hello.txt", Trusting(*server_));
    auto missing = WebRequest::Get(server_->address() + "/missing.txt", Trusting(*server_));
    Finish(*hello);
    Finish(*missing);
    EXPECT_EQ(hello->result(), WebResult::Success);
    EXPECT_EQ(hello->responseCode(), 200);
    EXPECT_EQ(hello->text(), "hello");
    // The result tells whether a whole answer arrived, not whether it was a good one: a 404 is
    // still a Success, and callers must look at the response code as well.
    EXPECT_EQ(missing->result(), WebResult::Success);
    EXPECT_EQ(missing->responseCode(), 404);
}

// Every way of not getting a whole, trusted answer is a connection error with a reason.
TEST_F(WebRequestTest, UntrustedRefusedCutAndPlainAddressesFail) {
    WebRequestOptions small = Trusting(*server_);
    // The page is 1000 bytes long, so a limit of 10 is passed for certain.
    small.maxBodyBytes = 10;
    std::string refused = "https://127.0.0.1:" + std::to_string(HttpsTestServer::UnusedPort());
    struct Case {
        std::string name, url;
        WebRequestOptions options;
        // Only a part of the message is compared. The word "onnect" leaves out its first letter so
        // that it matches with either a capital or a small c.
        std::string errorPart;
    } cases[] = {
        {"system trust only", server_->address() + "/hello.txt", {}, "certificate"},
        {"certificate for another name", other_->address() + "/hello.txt", Trusting(*other_),
         "127.0.0.1"},
        {"refused", refused + "/hello.txt", Trusting(*server_), "onnect"},
        {"cut short", server_->address() + "/big.bin", Trusting(*server_), ""},
        {"longer than allowed", server_->address() + "/page.txt", small, "longer than allowed"},
        {"plain http", "http://127.0.0.1/hello.txt", {}, "only https"},
        {"other scheme", "file:///etc/passwd", {}, "only https"},
    };
    // The case with another name trusts that server's certificate, so only the name can make it
    // fail.
    for (const Case& c : cases) {
        auto request = WebRequest::Get(c.url, c.options);
        Finish(*request);
        EXPECT_EQ(request->result(), WebResult::ConnectionError) << c.name;
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos)
            << c.name << ": " << request->error();
        // A failed request hands out no body, even where some bytes had arrived before the cut or
        // the limit.
        EXPECT_TRUE(request->data().empty()) << c.name;
    }
}

TEST_F(WebRequestTest, AbortedOrDroppedRequestsEndTheirTransfer) {
    auto aborted = WebRequest::Get(server_->address() + "/hello.txt", Trusting(*server_));
    aborted->Abort();
    // Abort finishes the request at once, with no need to run the transfers.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "Request aborted");
    {
        auto dropped = WebRequest::Get(server_->address() + "/hello.txt", Trusting(*server_));
        engine::net::PumpTransfers();
    }
    EXPECT_EQ(engine::net::RunningTransfers(), 0);
}

}  // namespace
