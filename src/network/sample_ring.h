// A ring of the newest samples: a push beyond its capacity first drops the oldest.
#pragma once

#include <cstddef>
#include <deque>

namespace vq::network {

template <class T, std::size_t Capacity>
class SampleRing {
 public:
  static constexpr std::size_t capacity = Capacity;

  void push(T value) {
    if (items_.size() >= Capacity) items_.pop_front();
    items_.push_back(std::move(value));
  }
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const T& back() const { return items_.back(); }
  const T& operator[](std::size_t index) const { return items_[index]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::deque<T> items_;
};

}  // namespace vq::network
