/*
 * Keeps a sorted list of names in compressed blocks. Names gathered by append are ordered and
 * packed by sort; after that, set and erase find the block by its first name, walk it with a
 * Reader and splice in re-encoded bytes. An entry can be decoded only after the one before it, so
 * adding or removing a name also rewrites the entry that follows. Blocks that grow too full or too
 * empty are decoded and packed again by rebalance.
 */
#include "host/sorted_names.h"

#include <algorithm>
#include <cstddef>

namespace zelvanor::host {

namespace {

// Names per block when packed: small enough that a change rewrites little, large enough that
// the full first name and the block itself cost little per name.
constexpr size_t kFill = 64;
constexpr size_t kMaxTail = 15;

}  // namespace

bool SortedNames::Reader::next() {
  if (end_ >= bytes_.size()) return false;
  start_ = end_;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes_.data()) + start_;
  size_t shared = at[0], middle = at[1], tail = at[2] >> 4;
  type_ = at[2] & 0x0F;
  previous_.swap(name_);
  name_.assign(previous_, 0, shared);
  name_.append(reinterpret_cast<const char*>(at + 3), middle);
  name_.append(previous_, previous_.size() - tail, tail);
  end_ = start_ + 3 + middle;
  return true;
}

// For "kpi-a2.json" after "kpi-a1.json", shared is 5, tail is 5 and the middle is "2": four bytes,
// the third 0x58 for type 8.
void SortedNames::encode(std::string& out, std::string_view previous, std::string_view name,
                         unsigned char type) {
  size_t shared = std::mismatch(name.begin(), name.end(), previous.begin(), previous.end()).first -
                  name.begin();
  size_t tail = 0;
  // The bounds keep the tail off bytes already counted in shared. For "aa" after "aaa", shared is
  // 2 and tail must stay 0, or middle would wrap below zero.
  while (tail < kMaxTail && shared + tail < name.size() && shared + tail < previous.size() &&
         name[name.size() - 1 - tail] == previous[previous.size() - 1 - tail])
    ++tail;
  size_t middle = name.size() - shared - tail;
  out.push_back(static_cast<char>(shared));
  out.push_back(static_cast<char>(middle));
  out.push_back(static_cast<char>((tail << 4) | (type & 0x0F)));
  out.append(name.substr(shared, middle));
}

// Needs a block with at least one entry; the first entry is encoded against an empty name, so its
// middle is the whole name.
std::string_view SortedNames::first_name(const Block& block) {
  return std::string_view(block.bytes).substr(3, static_cast<unsigned char>(block.bytes[1]));
}

size_t SortedNames::block_for(std::string_view name) const {
  auto after = std::upper_bound(
      blocks_.begin(), blocks_.end(), name,
      [](std::string_view n, const Block& block) { return n < first_name(block); });
  return after == blocks_.begin() ? 0 : static_cast<size_t>(after - blocks_.begin()) - 1;
}

std::vector<SortedNames::Block> SortedNames::pack(const std::vector<Named>& names) {
  // Rounds to the nearest count: 95 names stay in one block, 96 make two of 48. No names still
  // give one empty block, which sort avoids.
  size_t count = std::max<size_t>(1, (names.size() + kFill / 2) / kFill);
  std::vector<Block> out(count);
  size_t next = 0;
  for (size_t b = 0; b < count; ++b) {
    size_t end = names.size() * (b + 1) / count;
    std::string_view previous;
    for (; next < end; ++next) {
      encode(out[b].bytes, previous, names[next].first, names[next].second);
      previous = names[next].first;
      ++out[b].count;
    }
    out[b].bytes.shrink_to_fit();
  }
  return out;
}

void SortedNames::append(std::string_view name, unsigned char type) {
  pending_.push_back(
      {static_cast<uint32_t>(pending_text_.size()), static_cast<uint16_t>(name.size()), type});
  pending_text_.append(name);
  ++size_;
}

void SortedNames::sort() {
  std::vector<Named> names;
  names.reserve(pending_.size());
  for (const auto& p : pending_)
    names.emplace_back(std::string_view(pending_text_).substr(p.offset, p.length), p.type);
  std::sort(names.begin(), names.end());
  // The names are views into pending_text_, so packing comes before that buffer is freed.
  blocks_ = names.empty() ? std::vector<Block>() : pack(names);
  std::vector<Pending>().swap(pending_);
  std::string().swap(pending_text_);
}

void SortedNames::set(std::string_view name, unsigned char type) {
  if (blocks_.empty()) {
    blocks_ = pack({{name, type}});
    size_ = 1;
    return;
  }
  size_t b = block_for(name);
  Block& block = blocks_[b];
  Reader reader(block.bytes);
  bool before = false;
  while (reader.next()) {
    if (reader.name() >= name) {
      before = true;
      break;
    }
  }
  std::string piece;
  if (!before) {
    encode(piece, reader.name(), name, type);
    block.bytes.append(piece);
  } else if (reader.name() == name) {
    // Only the type bits change; the high bits hold the tail length, and no neighbour's encoding
    // depends on the type.
    auto& flags = block.bytes[reader.start() + 2];
    flags = static_cast<char>((flags & 0xF0) | (type & 0x0F));
    return;
  } else {
    // The name that follows is now told against the new one.
    encode(piece, reader.previous(), name, type);
    encode(piece, name, reader.name(), reader.type());
    block.bytes.replace(reader.start(), reader.end() - reader.start(), piece);
  }
  ++size_;
  // The 129th name splits the block into 64 and 65.
  if (++block.count > 2 * kFill) rebalance(b, b + 1);
}

void SortedNames::erase(std::string_view name) {
  if (blocks_.empty()) return;
  size_t b = block_for(name);
  Block& block = blocks_[b];
  Reader reader(block.bytes);
  bool found = false;
  while (!found && reader.next()) {
    if (reader.name() > name) return;
    found = reader.name() == name;
  }
  if (!found) return;
  size_t start = reader.start();
  // Copied, because the next read overwrites the reader's previous name.
  std::string previous(reader.previous());
  std::string piece;
  if (reader.next()) encode(piece, previous, reader.name(), reader.type());
  block.bytes.replace(start, reader.end() - start, piece);
  --size_;
  if (--block.count == 0) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
  } else if (block.count < kFill / 4 && blocks_.size() > 1) {
    // Below 16 names the block is packed with its right neighbour, or with the left one if it is
    // last. Blocks of 15 and 128 names come back as 71 and 72.
    size_t first = b + 1 < blocks_.size() ? b : b - 1;
    rebalance(first, first + 2);
  } else if (block.bytes.capacity() > 2 * block.bytes.size()) {
    block.bytes.shrink_to_fit();
  }
}

void SortedNames::rebalance(size_t first, size_t last) {
  // Names are copied because the reader reuses its buffers, and viewed only once held has stopped
  // growing.
  std::vector<std::pair<std::string, unsigned char>> held;
  for (size_t b = first; b < last; ++b) {
    Reader reader(blocks_[b].bytes);
    while (reader.next()) held.emplace_back(reader.name(), reader.type());
  }
  std::vector<Named> names(held.begin(), held.end());
  auto packed = pack(names);
  auto at = blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first),
                          blocks_.begin() + static_cast<std::ptrdiff_t>(last));
  blocks_.insert(at, std::make_move_iterator(packed.begin()),
                 std::make_move_iterator(packed.end()));
}

}  // namespace zelvanor::host
