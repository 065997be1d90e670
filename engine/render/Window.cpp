/*
 * Opens an SDL window with an OpenGL 3.3 core context, hands SDL events to listeners and presents
 * frames. The constructor reports failure through `error_` and leaves the window null, which later
 * calls test for. The GPU resource code is told when the context becomes usable and when it is
 * about to go.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include "engine/render/GpuResources.h"

namespace engine {

Window::Window(const WindowOptions& options) : headless_(options.headless) {
    // The offscreen driver needs no display: it renders through EGL (Mesa's llvmpipe).
    if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The driver hint has to be set before this call, which picks the video driver.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    if (!createContext(options)) {
        // createContext can fail after the window was made, so it is destroyed here; nulling the
        // pointer keeps the destructor from destroying it twice.
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    headlessWidth_ = options.width;
    headlessHeight_ = options.height;
    // Needs a current context, which SDL_GL_CreateContext has just provided.
    SDL_GL_SetSwapInterval(options.vsync && !headless_ ? 1 : 0);
    gpu::setContextAlive(true);
}

bool Window::createContext(const WindowOptions& options) {
    // SDL reads these attributes while creating the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (headless_) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    return true;
}

Window::~Window() {
    if (context_) {
        // Marked dead before the deletion, so code that asks, as Texture2D::glTexture does, makes
        // no GL calls on a context that is gone.
        gpu::setContextAlive(false);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up for the process: shutting EGL down unloads the
    // GL driver, and a later window (tests make many) would load it again.
}

int Window::AddEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Ids count up and aren't reused after a removal, so removing an old id again can't hit a
    // newer listener.
    return nextListener_++;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void Window::PollEvents(const EventListener& handler) {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Listeners run in the order they were added, ahead of the handler, and their calls can't
        // stop an event from reaching the rest.
        for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i].second(event);
        if (handler) handler(event);
    }
}

void Window::Swap() {
    if (window_ && !headless_) SDL_GL_SwapWindow(window_);
}

void Window::drawableSize(int& width, int& height) const {
    if (!window_) {
        width = headlessWidth_;
        height = headlessHeight_;
        return;
    }
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

}  // namespace engine
