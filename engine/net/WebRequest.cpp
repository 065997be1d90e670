/*
 * Runs one HTTPS GET on a libcurl easy handle that the shared WebTransport drives. Start either
 * hands the configured handle to the transport or finishes at once with an error. After that
 * isDone pumps the transport, which feeds OnBody with arriving bytes and reports the outcome
 * through Finish. result_ leaves InProgress only in Finish, and easy_ is set only while this
 * object has a handle to free.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include "engine/net/WebTransport.h"

namespace engine::net {
namespace {

constexpr long kMaxRedirects = 5;

bool StartsWithHttps(const std::string& url) {
    return url.size() > 8 && curl_strnequal(url.c_str(), "https://", 8);
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), std::move(options)));
    request->Start();
    return request;
}

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(std::move(options)) {}

// Reached with a transfer still running when the last owner lets go. The handle has to leave the
// multi handle before it is cleaned up, and the transport must drop its raw pointer to this
// object.
WebRequest::~WebRequest() {
    if (!easy_) return;
    WebTransport::Get().Remove(easy_);
    curl_easy_cleanup(static_cast<CURL*>(easy_));
}

void WebRequest::Start() {
    if (!StartsWithHttps(url_)) {
        Finish(WebResult::ConnectionError, 0, "only https addresses are fetched: " + url_);
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        Finish(WebResult::ConnectionError, 0, "the web client could not start");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Both checks are libcurl's defaults; they are spelled out because nothing may turn them off.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, options_.timeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "citydrive");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // libcurl writes into this member during the transfer, so the buffer has to outlive the
    // handle.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
    easy_ = easy;
    if (!WebTransport::Get().Add(*this, easy)) {
        curl_easy_cleanup(easy);
        // Cleared first, or Finish would clean up the same handle again.
        easy_ = nullptr;
        Finish(WebResult::ConnectionError, 0, "the web client refused the request");
    }
}

// The limit is tested before anything is appended, so a body of exactly maxBodyBytes passes and
// one byte more fails. bodyTooLong_ lets the transport name the real cause instead of a plain
// write error.
std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::size_t bytes = size * count;
    if (request->body_.size() + bytes > request->options_.maxBodyBytes) {
        request->bodyTooLong_ = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    request->body_.insert(request->body_.end(), data, data + bytes);
    return bytes;
}

// Frees the handle, so one that was added to the transport must be removed there first, as Pump
// and Abort do. A failed request keeps no partial body.
void WebRequest::Finish(WebResult result, long responseCode, std::string error) {
    if (easy_) {
        curl_easy_cleanup(static_cast<CURL*>(easy_));
        easy_ = nullptr;
    }
    result_ = result;
    responseCode_ = responseCode;
    error_ = std::move(error);
    if (result != WebResult::Success) body_.clear();
}

bool WebRequest::isDone() {
    if (result_ == WebResult::InProgress) WebTransport::Get().Pump();
    return result_ != WebResult::InProgress;
}

WaitUntil WebRequest::Wait() {
    // The condition holds a shared pointer, so the request outlives its other owners for as long
    // as a routine waits on it.
    return WaitUntil{[self = shared_from_this()] { return self->isDone(); }};
}

void WebRequest::Abort() {
    if (result_ != WebResult::InProgress) return;
    if (easy_) WebTransport::Get().Remove(easy_);
    // responseCode_ is still 0 here, because only Finish writes it.
    Finish(WebResult::ConnectionError, responseCode_, "Request aborted");
}

}  // namespace engine::net
