// The last nine distinct things copied, newest first. Shared by the history's thread
// (capture, paste, delete, the popup) under one lock; entries are never changed once
// stored, so a copy of the list stays valid while it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "clipboard/history_item.h"

namespace px::clipboard {

using Entry = std::shared_ptr<const HistoryItem>;

class HistoryStore {
 public:
  static constexpr size_t kCapacity = 9;

  // Puts the item first, dropping the oldest beyond nine. False (and nothing changes)
  // when an entry with its hash is stored: a copy of it neither adds nor moves one.
  bool Add(Entry item);
  // False when no entry has the hash; the others keep their order.
  bool Remove(uint64_t hash);
  // Null when no entry has the hash.
  Entry Find(uint64_t hash) const;
  // Newest first.
  std::vector<Entry> Entries() const;

 private:
  mutable std::mutex lock_;
  std::deque<Entry> history_;
  std::unordered_map<uint64_t, Entry> index_;
};

}  // namespace px::clipboard
