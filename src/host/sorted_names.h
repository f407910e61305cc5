#pragma once
// The names of one folder with their types, sorted and packed into one buffer: eight bytes
// beside each name instead of a tree node and an allocation per name (a folder of entries
// holds one name per value ever recorded).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvanor::host {

class SortedNames {
 public:
  // For the first reading: names in any order, then `sort` once.
  void append(std::string_view name, unsigned char type);
  void sort();

  // Adds `name` or changes its type.
  void set(std::string_view name, unsigned char type);
  void erase(std::string_view name);
  size_t size() const { return slots_.size(); }

  // Calls `visit(name, type)` for each name at or after `first`, in order.
  template <typename Visit>
  void each_from(std::string_view first, Visit visit) const {
    for (auto it = lower_bound(first); it != slots_.end(); ++it) visit(name_of(*it), it->type);
  }

 private:
  struct Slot {
    uint32_t offset;
    uint16_t length;
    unsigned char type;
  };
  std::string_view name_of(const Slot& slot) const {
    return std::string_view(pool_).substr(slot.offset, slot.length);
  }
  std::vector<Slot>::const_iterator lower_bound(std::string_view name) const;
  void compact();

  std::vector<Slot> slots_;
  std::string pool_;
  size_t unused_ = 0;  // bytes of the pool no slot refers to any more
};

}  // namespace zelvanor::host
