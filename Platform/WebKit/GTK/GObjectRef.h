#pragma once
// One reference to a GObject (or a WebKit boxed type with its own ref and
// unref), released when the holder goes. Copies take a reference of their
// own, so the holder can sit in a std::function.
#include <glib-object.h>

#include <utility>

template <class T, gpointer (*Ref)(gpointer) = g_object_ref, void (*Unref)(gpointer) = g_object_unref>
class GObjectRef {
public:
    GObjectRef() = default;
    // Takes over a reference the caller owns (a new object, a _new() result).
    static GObjectRef adopt(T* object) {
        GObjectRef ref;
        ref.object_ = object;
        return ref;
    }
    // Takes a reference of its own.
    static GObjectRef retain(T* object) {
        GObjectRef ref;
        ref.object_ = object ? static_cast<T*>(Ref(object)) : nullptr;
        return ref;
    }

    GObjectRef(const GObjectRef& other) : object_(other.object_ ? static_cast<T*>(Ref(other.object_)) : nullptr) {}
    GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectRef& operator=(GObjectRef other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GObjectRef() { reset(); }

    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() {
        if (auto* object = std::exchange(object_, nullptr)) Unref(object);
    }

private:
    T* object_ = nullptr;
};
