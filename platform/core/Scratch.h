#pragma once
// A working list lent from a shelf for the length of a scope and put back, emptied, at its
// end, so that code running every frame reuses the list's memory instead of allocating.
// A nested user that asks while the list is out (a handler that re-enters the same code)
// finds the shelf empty and grows a list of its own; whichever is put back last stays.
//
//   Scratch<Component*> list(shelf_);   // shelf_: a std::vector<Component*> member
//   list->push_back(c);
//   for (Component* c : *list) ...
#include <utility>
#include <vector>

namespace outpost {

template <class T>
class Scratch {
 public:
  explicit Scratch(std::vector<T>& shelf) : shelf_(shelf), list_(std::move(shelf)) { list_.clear(); }
  ~Scratch() {
    // Emptied first: a list of shared pointers must not keep its objects alive on the shelf.
    list_.clear();
    shelf_ = std::move(list_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::vector<T>& operator*() { return list_; }
  std::vector<T>* operator->() { return &list_; }

 private:
  std::vector<T>& shelf_;
  std::vector<T> list_;
};

}  // namespace outpost
