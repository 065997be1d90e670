#pragma once
// The one libcurl multi handle every web request runs on. Internal to engine/net.
#include <unordered_map>

namespace engine::net {

class WebRequest;

class WebTransport {
public:
    static WebTransport& Get();

    // Adds a prepared easy handle; false (the request is then finished with an error) when
    // libcurl refuses it.
    bool Add(WebRequest& request, void* easy);
    void Remove(void* easy);
    void Pump();
    void Wait(int milliseconds);
    int running() const { return static_cast<int>(requests_.size()); }

private:
    WebTransport();
    ~WebTransport();
    void* multi_ = nullptr;
    std::unordered_map<void*, WebRequest*> requests_;
};

}  // namespace engine::net
