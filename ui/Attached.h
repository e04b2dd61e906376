#pragma once
// The one object a tree node or list row refers to (a TABook, TGroup, TContact, TMailing,
// TSession...). The view never owns or frees it; the model object must outlive the row.
// The pointer remembers its type, so As<T>() answers nullptr for an object of another class
// instead of a wrong cast.
#include <typeinfo>

namespace ui {

class Attached {
public:
    Attached() = default;
    Attached(std::nullptr_t) {}
    template <class T>
    Attached(T* p)  // NOLINT(google-explicit-constructor): rows take model pointers directly
        : ptr_(const_cast<void*>(static_cast<const void*>(p))), type_(p ? &typeid(T) : nullptr) {}

    // The object when it is a T, else nullptr.
    template <class T>
    T* As() const {
        return type_ && *type_ == typeid(T) ? static_cast<T*>(ptr_) : nullptr;
    }
    template <class T>
    bool Is() const {
        return As<T>() != nullptr;
    }
    const void* Pointer() const { return ptr_; }
    bool IsNull() const { return ptr_ == nullptr; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // Same object (whatever its type).
    bool operator==(const Attached& o) const { return ptr_ == o.ptr_; }
    bool operator==(const void* p) const { return ptr_ == p; }

private:
    void* ptr_ = nullptr;
    const std::type_info* type_ = nullptr;
};

}  // namespace ui
