#pragma once
// The program's window and its GL context (SDL2, OpenGL 3.3 core). Headless
// runs use SDL's offscreen video driver, which renders through EGL without a
// display. Raw SDL events reach listeners (the input module) through
// AddEventListener; window events the render system handles itself.
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "citydrive";
    int width = 1280;
    int height = 720;
    bool headless = false;
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (and error() says why) when no window or GL 3.3 context could be made.
    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    bool headless() const { return headless_; }

    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);
    // Hands every pending event to the listeners, then to `handler` when given.
    void PollEvents(const EventListener& handler = nullptr);
    void Swap();
    // The drawable size in pixels.
    void drawableSize(int& width, int& height) const;
    SDL_Window* sdlWindow() const { return window_; }

private:
    bool createContext(const WindowOptions& options);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = false;
    int headlessWidth_ = 0, headlessHeight_ = 0;
    std::string error_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
