/*
 * Holds items as a flat list and counts by scanning it, so there is no separate total to keep in
 * step. Ids are stored but not compared.
 */
#include "platform/fps/PlayerInventory.h"

namespace outpost {

bool PlayerInventory::TryGiveItem(const std::string& itemType, int id) {
  int cap = 0;
  bool known = false;
  for (const ItemCap& c : itemCaps)
    if (c.itemType == itemType) {
      // Repeated entries for one type add up: caps of 1 and 2 allow three items.
      cap += c.cap;
      known = true;
    }
  if (!known || Count(itemType) >= cap) return false;
  items.push_back({itemType, id});
  return true;
}

int PlayerInventory::Count(const std::string& itemType) const {
  int n = 0;
  for (const InventoryItem& i : items)
    if (i.itemType == itemType) ++n;
  return n;
}

bool PlayerInventory::RemoveItem(const std::string& itemType) {
  for (auto it = items.begin(); it != items.end(); ++it)
    if (it->itemType == itemType) {
      // Takes the earliest item of the type; the erase invalidates the iterator, so the loop must
      // end here.
      items.erase(it);
      return true;
    }
  return false;
}

void PlayerInventory::Reflect(ClassBuilder<PlayerInventory>& c) {
  c.Field("itemCaps", &PlayerInventory::itemCaps);
  c.State("items", &PlayerInventory::items);
}

}  // namespace outpost
