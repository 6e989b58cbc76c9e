// A fixed-capacity ring of the newest values: appending to a full ring drops the oldest.
#pragma once

#include <cstddef>
#include <vector>

namespace vq::frames {

template <class T>
class Ring {
 public:
  explicit Ring(std::size_t capacity = 0) : capacity_(capacity) {}

  // Storage for the whole capacity up front, so appends never allocate.
  void reserve_all() { slots_.reserve(capacity_); }

  // Assigns into a slot of its own when one is free for reuse, so a warm ring of texts keeps its
  // buffers.
  template <class U>
  void push(U&& value) {
    if (capacity_ == 0) return;
    if (slots_.size() < capacity_) {
      slots_.emplace_back(std::forward<U>(value));
      return;
    }
    slots_[head_] = std::forward<U>(value);
    head_ = (head_ + 1) % capacity_;
  }

  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  std::size_t capacity() const { return capacity_; }

  // Entry i counted from the oldest.
  const T& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
  const T& newest() const { return (*this)[size() - 1]; }

  // The newest `count` entries (all when fewer), oldest first.
  std::vector<T> newest_oldest_first(std::size_t count) const {
    const std::size_t n = count < size() ? count : size();
    std::vector<T> out;
    out.reserve(n);
    for (std::size_t i = size() - n; i < size(); ++i) out.push_back((*this)[i]);
    return out;
  }
  std::vector<T> all() const { return newest_oldest_first(size()); }

  // The newest `count` entries (all when fewer), newest first.
  std::vector<T> newest_first(std::size_t count) const {
    const std::size_t n = count < size() ? count : size();
    std::vector<T> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back((*this)[size() - 1 - i]);
    return out;
  }

 private:
  std::vector<T> slots_;
  std::size_t capacity_ = 0;
  std::size_t head_ = 0;  // the oldest slot once the ring is full
};

}  // namespace vq::frames
