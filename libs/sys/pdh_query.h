// Performance counters read by their English paths, whatever the language of Windows: an open
// query with the counters it accepted, and one read of every instance of every counter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vq::sys {

struct CounterPath {
  std::string_view label;
  std::string_view english_path;
};

inline constexpr std::array kCpuCounters{
    CounterPath{"util", "\\Processor Information(_Total)\\% Processor Utility"},
    CounterPath{"perf", "\\Processor Information(_Total)\\% Processor Performance"},
};
inline constexpr std::array kGpuProcessCounters{
    CounterPath{"eng", "\\GPU Engine(*)\\Utilization Percentage"},
    CounterPath{"mem", "\\GPU Process Memory(*)\\Dedicated Usage"},
};
inline constexpr std::array kGpuAdapterCounters{
    CounterPath{"eng", "\\GPU Engine(*)\\Utilization Percentage"},
    CounterPath{"ded", "\\GPU Adapter Memory(*)\\Dedicated Usage"},
};

// Instance name to value.
using InstanceTable = std::unordered_map<std::string, double>;
// Every label of the query, each with its table (possibly empty).
using CounterArrays = std::unordered_map<std::string, InstanceTable>;

// An open query, closed when dropped. Holds only the counters the system accepted.
class PdhQuery {
 public:
  PdhQuery(const PdhQuery&) = delete;
  PdhQuery& operator=(const PdhQuery&) = delete;
  PdhQuery(PdhQuery&& other) noexcept;
  PdhQuery& operator=(PdhQuery&& other) noexcept;
  ~PdhQuery();

  std::size_t counter_count() const { return counters_.size(); }

  // The current value of one counter read as a single number; nothing when the query holds no
  // such label or the value is not valid.
  std::optional<double> value(std::string_view label);

  // Takes a new sample and reads every counter as a single number, by label; a counter whose read
  // fails is left out.
  std::unordered_map<std::string, double> collect_values();

 private:
  friend std::optional<PdhQuery> pdh_open_query(std::span<const CounterPath> paths);
  friend CounterArrays pdh_collect_arrays(PdhQuery& query);
  explicit PdhQuery(void* handle) : handle_(handle) {}

  void* handle_ = nullptr;
  std::vector<std::pair<std::string, void*>> counters_;
};

// Nothing only when the query itself cannot be opened; a query whose counters were all refused is
// still returned, without counters. The first sample is taken at once.
std::optional<PdhQuery> pdh_open_query(std::span<const CounterPath> paths);

// The same, but nothing also when no counter was accepted.
std::optional<PdhQuery> pdh_open_counters(std::span<const CounterPath> paths);

// Takes a new sample and reads every instance of every counter.
CounterArrays pdh_collect_arrays(PdhQuery& query);

// One call of the formatted-array read for one counter: `size` in bytes going in and coming out,
// `count` items coming out, a null buffer asking for the size. Returns the status.
using CounterArrayCall =
    std::function<std::uint32_t(std::uint32_t& size, std::uint32_t& count, void* buffer)>;

// The valid instances of one counter, with at most three attempts of size query and read; an
// empty table when every attempt failed.
InstanceTable read_instance_table(const CounterArrayCall& call);

}  // namespace vq::sys
