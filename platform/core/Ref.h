#pragma once
// References to things that can be destroyed.
//
// Ref<T>: a weak reference. It reads as empty once its target is destroyed (even while the
// target's memory is kept alive, by a class-wide instance reference: ClassInstance.h), so a
// destroyed object compares equal to no object.
#include <memory>
#include <type_traits>

namespace outpost {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : weak_(other.Weak()) {}

  void Reset(T* target = nullptr) {
    if (target)
      weak_ = std::static_pointer_cast<T>(target->shared_from_this());
    else
      weak_.reset();
  }

  // The target, or nullptr when there is none or it has been destroyed.
  T* get() const {
    auto p = weak_.lock();
    if (!p || !p->IsAlive()) return nullptr;
    return p.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  const std::weak_ptr<T>& Weak() const { return weak_; }

 private:
  std::weak_ptr<T> weak_;
};

}  // namespace outpost
