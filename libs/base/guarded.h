// Shared state that cannot be reached without holding its lock.
#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace vq::base {

template <class T>
class Guarded {
 public:
  template <class U>
  class Locked {
   public:
    Locked(std::mutex& mutex, U& value) : lock_(mutex), value_(&value) {}
    Locked(std::unique_lock<std::mutex> lock, U& value) : lock_(std::move(lock)), value_(&value) {}
    U* operator->() const { return value_; }
    U& operator*() const { return *value_; }

   private:
    std::unique_lock<std::mutex> lock_;
    U* value_;
  };

  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  Locked<T> lock() { return Locked<T>(mutex_, value_); }
  Locked<const T> lock() const { return Locked<const T>(mutex_, value_); }

  // The lock when nobody holds it, else nothing: for a reader that has something else to answer with.
  std::optional<Locked<T>> try_lock() {
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return std::nullopt;
    return Locked<T>(std::move(lock), value_);
  }

  // A copy taken under the lock.
  T snapshot() const {
    std::lock_guard guard(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace vq::base
