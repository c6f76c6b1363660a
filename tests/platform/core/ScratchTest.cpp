/*
 * Checks that Scratch lends out a shared vector's memory, gives a nested user a separate list, and
 * returns the memory emptied but with its capacity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Scratch.h"

namespace outpost::test {
namespace {

TEST(ScratchTest, ANestedUserGetsAListOfItsOwnAndTheMemoryGoesBackToTheShelf) {
  std::vector<int> shelf;
  {
    Scratch<int> outer(shelf);
    outer->assign({1, 2, 3});
    {
      Scratch<int> inner(shelf);  // the same code, re-entered while the list is out
      EXPECT_TRUE(inner->empty());
      inner->push_back(9);
    }
    EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3})) << "the nested user left the lent list alone";
  }
  EXPECT_TRUE(shelf.empty());
  EXPECT_GE(shelf.capacity(), 3u) << "the next user starts with the memory";

  std::vector<std::shared_ptr<int>> pointers;
  auto held = std::make_shared<int>(1);
  // The weak pointer watches without owning, so it expires after held.reset() only if the returned
  // list dropped its copy.
  std::weak_ptr<int> watch = held;
  {
    Scratch<std::shared_ptr<int>> list(pointers);
    list->push_back(held);
  }
  held.reset();
  EXPECT_TRUE(watch.expired()) << "a list on the shelf keeps nothing alive";
}

}  // namespace
}  // namespace outpost::test
