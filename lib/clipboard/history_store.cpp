/*
 * Keeps a newest-first deque and a hash index in step under one lock: every entry is in both or in
 * neither.
 */
#include "clipboard/history_store.h"

#include <algorithm>
#include <utility>

namespace px::clipboard {

uint64_t Fnv1a64(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  uint64_t hash = 0xCBF29CE484222325ull;
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001B3ull;
  }
  return hash;
}

bool HistoryStore::Add(Entry item) {
  std::lock_guard<std::mutex> hold(lock_);
  // The duplicate check comes before eviction, so copying a stored item again never drops the
  // oldest entry.
  if (index_.count(item->hash) != 0) return false;
  if (history_.size() == kCapacity) {
    // The evicted entry leaves the index too, or its hash would block that item from ever being
    // added again.
    index_.erase(history_.back()->hash);
    history_.pop_back();
  }
  index_[item->hash] = item;
  history_.push_front(std::move(item));
  return true;
}

bool HistoryStore::Remove(uint64_t hash) {
  std::lock_guard<std::mutex> hold(lock_);
  if (index_.erase(hash) == 0) return false;
  // The index held the hash, so find_if finds the entry here and never returns end.
  history_.erase(std::find_if(history_.begin(), history_.end(), [&](const Entry& e) { return e->hash == hash; }));
  return true;
}

Entry HistoryStore::Find(uint64_t hash) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = index_.find(hash);
  return found == index_.end() ? nullptr : found->second;
}

std::vector<Entry> HistoryStore::Entries() const {
  std::lock_guard<std::mutex> hold(lock_);
  // Only shared pointers are copied, so callers can draw them after the lock is released.
  return {history_.begin(), history_.end()};
}

}  // namespace px::clipboard
