#pragma once
// References to things that can be destroyed.
//
// Ref<T>: a weak reference. It reads as empty once its target is destroyed (even while the
// target's memory is kept alive by a ClassRef), so a destroyed object compares equal to no
// object.
//
// ClassRef<T>: a class-wide instance reference (`Instance`, `instance`, ...). It keeps the
// last instance's memory alive so its fields stay readable after its scene is gone, and it
// can say whether that instance is still live.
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

template <class T>
class ClassRef {
 public:
  void Set(T* instance) {
    if (instance)
      strong_ = std::static_pointer_cast<T>(instance->shared_from_this());
    else
      strong_.reset();
  }
  // The last instance, live or not (nullptr when none was ever set).
  T* get() const { return strong_.get(); }
  T* operator->() const { return strong_.get(); }
  // True when an instance is set and has not been destroyed.
  bool IsLive() const { return strong_ && strong_->IsAlive(); }
  explicit operator bool() const { return strong_ != nullptr; }
  void Clear() { strong_.reset(); }

 private:
  std::shared_ptr<T> strong_;
};

}  // namespace outpost
