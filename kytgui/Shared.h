// An owning pointer to a reference-counted toolkit object: copies add a reference, the
// destructor drops one.
#pragma once

#include <utility>

namespace KYTGUI {

template <class T> class Shared {
public:
    Shared() = default;
    Shared(const Shared& other) : object_(other.object_) { retain(); }
    Shared(Shared&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~Shared() { release(); }

    Shared& operator=(Shared other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes over the reference the caller holds (for example the one a constructor gives).
    static Shared adopt(T* object) {
        Shared s;
        s.object_ = object;
        return s;
    }
    // Adds a reference of its own; the caller keeps its reference.
    static Shared retainOf(T* object) {
        Shared s;
        s.object_ = object;
        s.retain();
        return s;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    void retain() {
        if (object_)
            object_->addReference();
    }
    void release() {
        if (object_)
            std::exchange(object_, nullptr)->dropReference();
    }

    T* object_ = nullptr;
};

} // namespace KYTGUI
