#pragma once
// The names of one folder with their types, sorted and packed in blocks of a few dozen names.
// A folder of entries holds one name per value ever recorded, and neighbours in name order
// share much of their text (the day, the start of the KPI id, the ".json"), so each name is
// kept as what it adds to the one before it: three bytes and the differing middle, about half
// of the name itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvanor::host {

class SortedNames {
 public:
  // For the first reading: names in any order, each once, then `sort` once before any other
  // use. Types are DT_ values (below 16); a name is at most 255 bytes, as in any folder.
  void append(std::string_view name, unsigned char type);
  void sort();

  // Adds `name` or changes its type.
  void set(std::string_view name, unsigned char type);
  void erase(std::string_view name);
  size_t size() const { return size_; }

  // Calls `visit(name, type)` for each name at or after `first`, in order.
  template <typename Visit>
  void each_from(std::string_view first, Visit visit) const {
    for (size_t b = block_for(first); b < blocks_.size(); ++b) {
      Reader reader(blocks_[b].bytes);
      while (reader.next())
        if (reader.name() >= first) visit(reader.name(), reader.type());
    }
  }

 private:
  // A name is stored as: the length it shares with the start of the name before it, the
  // length of its own middle, the length it shares with that name's end (high four bits)
  // with its type (low four bits), then the middle. A block's first name shares nothing.
  struct Block {
    std::string bytes;
    uint32_t count = 0;
  };

  // Walks one block's names in order.
  class Reader {
   public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool next();
    std::string_view name() const { return name_; }
    std::string_view previous() const { return previous_; }
    unsigned char type() const { return type_; }
    size_t start() const { return start_; }
    size_t end() const { return end_; }

   private:
    std::string_view bytes_;
    std::string name_, previous_;
    unsigned char type_ = 0;
    size_t start_ = 0, end_ = 0;
  };

  static void encode(std::string& out, std::string_view previous, std::string_view name,
                     unsigned char type);
  static std::string_view first_name(const Block& block);
  // The block `name` belongs in: the last one starting at or before it, else the first.
  size_t block_for(std::string_view name) const;
  // Spreads the names of blocks [first, last) evenly over as few blocks as hold them.
  void rebalance(size_t first, size_t last);
  using Named = std::pair<std::string_view, unsigned char>;
  // Blocks of about `kFill` names each holding `names` (sorted), in as few blocks as hold them.
  static std::vector<Block> pack(const std::vector<Named>& names);

  std::vector<Block> blocks_;
  size_t size_ = 0;
  // The first reading, until `sort`.
  struct Pending {
    uint32_t offset;
    uint16_t length;
    unsigned char type;
  };
  std::vector<Pending> pending_;
  std::string pending_text_;
};

}  // namespace zelvanor::host
