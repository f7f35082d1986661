#pragma once
// Ref<T>: a reference to an object or component that reads as none once its target is destroyed.
// Targets are freed only at safe points, but liveness is checked on every access, so a reference
// held anywhere (fields, delayed calls, bindings) never dangles.
#include <memory>

namespace eng {

struct Life {
    bool alive = true;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::shared_ptr<const Life> life) : target_(target), life_(std::move(life)) {}

    // Any Ref to a derived type converts to a Ref to its base.
    template <class U>
    Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}

    T* get() const { return (target_ && life_ && life_->alive) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    void reset() {
        target_ = nullptr;
        life_.reset();
    }

  private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::shared_ptr<const Life> life_;
};

}  // namespace eng
