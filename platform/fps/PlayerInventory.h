#pragma once
// Items the player carries, by item type. Each type the player can hold has a cap (the most
// items of that type); an item is a type and an id.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

struct ItemCap {
  std::string itemType;  // "Pistol01"
  int cap = 1;           // most items of this type carried at once

  static void Reflect(RecordBuilder<ItemCap>& r) {
    r.Field("itemType", &ItemCap::itemType);
    r.Field("cap", &ItemCap::cap);
  }
};

struct InventoryItem {
  std::string itemType;
  int id = 0;

  static void Reflect(RecordBuilder<InventoryItem>& r) {
    r.Field("itemType", &InventoryItem::itemType);
    r.Field("id", &InventoryItem::id);
  }
};

class PlayerInventory : public Component {
 public:
  std::vector<ItemCap> itemCaps;     // the types the player can hold, in order
  std::vector<InventoryItem> items;  // what the player holds (state)

  const std::vector<ItemCap>& ItemCaps() const { return itemCaps; }
  // Gives one item of `itemType` with `id`. False (nothing given) when the type has no cap
  // or its cap is reached.
  bool TryGiveItem(const std::string& itemType, int id);
  int Count(const std::string& itemType) const;
  bool RemoveItem(const std::string& itemType);

  static void Reflect(ClassBuilder<PlayerInventory>& c);
};

}  // namespace outpost
