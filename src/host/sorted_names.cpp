#include "host/sorted_names.h"

#include <algorithm>

namespace zelvanor::host {

void SortedNames::append(std::string_view name, unsigned char type) {
  slots_.push_back({static_cast<uint32_t>(pool_.size()), static_cast<uint16_t>(name.size()), type});
  pool_.append(name);
}

void SortedNames::sort() {
  std::sort(slots_.begin(), slots_.end(),
            [this](const Slot& a, const Slot& b) { return name_of(a) < name_of(b); });
}

std::vector<SortedNames::Slot>::const_iterator SortedNames::lower_bound(
    std::string_view name) const {
  return std::lower_bound(
      slots_.begin(), slots_.end(), name,
      [this](const Slot& slot, std::string_view n) { return name_of(slot) < n; });
}

void SortedNames::set(std::string_view name, unsigned char type) {
  auto at = slots_.begin() + (lower_bound(name) - slots_.cbegin());
  if (at != slots_.end() && name_of(*at) == name) {
    at->type = type;
    return;
  }
  Slot slot{static_cast<uint32_t>(pool_.size()), static_cast<uint16_t>(name.size()), type};
  pool_.append(name);
  slots_.insert(at, slot);
}

void SortedNames::erase(std::string_view name) {
  auto at = slots_.begin() + (lower_bound(name) - slots_.cbegin());
  if (at == slots_.end() || name_of(*at) != name) return;
  unused_ += at->length;
  slots_.erase(at);
  if (unused_ > pool_.size() / 2) compact();
}

void SortedNames::compact() {
  std::string pool;
  pool.reserve(pool_.size() - unused_);
  for (auto& slot : slots_) {
    uint32_t offset = static_cast<uint32_t>(pool.size());
    pool.append(name_of(slot));
    slot.offset = offset;
  }
  pool_ = std::move(pool);
  unused_ = 0;
}

}  // namespace zelvanor::host
