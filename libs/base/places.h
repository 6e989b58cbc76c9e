// A fixed number of places for work that may run long, so that such work never takes the whole of
// something shared: a piece of work takes a place for as long as it runs, and one that finds every
// place taken is refused at once rather than made to wait.
#pragma once

#include <atomic>

namespace vq::base {

class Places {
 public:
  explicit constexpr Places(int count) : count_(count) {}
  Places(const Places&) = delete;
  Places& operator=(const Places&) = delete;

  int count() const { return count_.load(); }
  int taken() const { return taken_.load(); }
  // A new number of places; work that holds one now keeps it until it ends.
  void set_count(int count) { count_.store(count); }

 private:
  friend class Place;
  std::atomic<int> taken_{0};
  std::atomic<int> count_;
};

// One place, held until the end of its scope; empty (false) when every place was taken.
class Place {
 public:
  explicit Place(Places& places) : places_(&places) {
    if (places.taken_.fetch_add(1) < places.count_.load()) return;
    places.taken_.fetch_sub(1);
    places_ = nullptr;
  }
  ~Place() {
    if (places_ != nullptr) places_->taken_.fetch_sub(1);
  }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

  explicit operator bool() const { return places_ != nullptr; }

 private:
  Places* places_;
};

}  // namespace vq::base
