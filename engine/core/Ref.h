#pragma once
// Ref<T>: a handle to an object or component owned by a scene. It reads as
// empty once the target is destroyed, so code can keep it in fields and test it
// (`if (car) ...`) instead of holding a raw pointer that could dangle.
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), alive_(other.alive_) {}

    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        alive_.reset();
        return *this;
    }

    // The target, or nullptr when there is none or it was destroyed.
    T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Downcast (like dynamic_cast); empty when the target is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Ref;

    void reset(T* target) {
        ptr_ = target;
        if (target)
            alive_ = static_cast<const Object*>(target)->lifeToken();
        else
            alive_.reset();
    }
    T* checked() const {
        T* p = get();
        if (!p) throw std::logic_error("Ref: the object was destroyed or never set");
        return p;
    }

    T* ptr_ = nullptr;
    // Shared, not weak: the flag outlives its object while handles to it remain, so
    // reading a handle is one load instead of a lock (a pair of atomic operations).
    std::shared_ptr<const bool> alive_;
};

}  // namespace engine
