#include "sys/pdh_query.h"

#include <windows.h>
// windows.h first
#include <pdh.h>
#include <pdhmsg.h>

#include <algorithm>
#include <vector>

#include "core/wide.h"

namespace vq::sys {
namespace {

constexpr DWORD kFormat = PDH_FMT_DOUBLE | PDH_FMT_NOCAP100;
constexpr int kReadAttempts = 3;
constexpr auto kMoreData = static_cast<std::uint32_t>(PDH_MORE_DATA);
// Instances may appear between the size query and the read.
constexpr std::uint32_t kBufferSlack = 512;

bool is_usable_status(DWORD status) {
  return status == PDH_CSTATUS_VALID_DATA || status == PDH_CSTATUS_NEW_DATA;
}

std::uint32_t rounded_to_8(std::uint32_t size) { return (size + 7U) / 8U * 8U; }

void add_items(const PDH_FMT_COUNTERVALUE_ITEM_W* items, std::uint32_t count, InstanceTable& table) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const PDH_FMT_COUNTERVALUE_ITEM_W& item = items[i];
    if (!is_usable_status(item.FmtValue.CStatus)) continue;
    const std::string name = item.szName != nullptr ? core::from_wide(item.szName) : std::string();
    table.insert_or_assign(name, item.FmtValue.doubleValue);
  }
}

}  // namespace

PdhQuery::PdhQuery(PdhQuery&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), counters_(std::move(other.counters_)) {}

PdhQuery& PdhQuery::operator=(PdhQuery&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) PdhCloseQuery(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    counters_ = std::move(other.counters_);
  }
  return *this;
}

PdhQuery::~PdhQuery() {
  if (handle_ != nullptr) PdhCloseQuery(handle_);
}

std::optional<double> PdhQuery::value(std::string_view label) {
  for (const auto& [name, counter] : counters_) {
    if (name != label) continue;
    PDH_FMT_COUNTERVALUE value{};
    if (PdhGetFormattedCounterValue(counter, kFormat, nullptr, &value) != ERROR_SUCCESS) return std::nullopt;
    if (!is_usable_status(value.CStatus)) return std::nullopt;
    return value.doubleValue;
  }
  return std::nullopt;
}

std::unordered_map<std::string, double> PdhQuery::collect_values() {
  std::unordered_map<std::string, double> values;
  PdhCollectQueryData(handle_);
  for (const auto& [name, counter] : counters_) {
    PDH_FMT_COUNTERVALUE value{};
    if (PdhGetFormattedCounterValue(counter, kFormat, nullptr, &value) == ERROR_SUCCESS) {
      values.insert_or_assign(name, value.doubleValue);
    }
  }
  return values;
}

std::optional<PdhQuery> pdh_open_query(std::span<const CounterPath> paths) {
  PDH_HQUERY handle = nullptr;
  if (PdhOpenQueryW(nullptr, 0, &handle) != ERROR_SUCCESS) return std::nullopt;
  PdhQuery query(handle);
  for (const CounterPath& path : paths) {
    const std::wstring wide = core::to_wide(path.english_path);
    PDH_HCOUNTER counter = nullptr;
    if (PdhAddEnglishCounterW(handle, wide.c_str(), 0, &counter) == ERROR_SUCCESS) {
      query.counters_.emplace_back(std::string(path.label), counter);
    }
  }
  PdhCollectQueryData(handle);
  return query;
}

std::optional<PdhQuery> pdh_open_counters(std::span<const CounterPath> paths) {
  std::optional<PdhQuery> query = pdh_open_query(paths);
  if (query && query->counter_count() == 0) return std::nullopt;
  return query;
}

InstanceTable read_instance_table(const CounterArrayCall& call) {
  InstanceTable table;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    std::uint32_t size = 0;
    std::uint32_t count = 0;
    const std::uint32_t sized = call(size, count, nullptr);
    if (sized != kMoreData || size == 0) return table;

    const std::uint32_t capacity = rounded_to_8(size) + kBufferSlack;
    std::vector<std::uint64_t> buffer(capacity / 8U, 0);  // 8-byte aligned for the items
    std::uint32_t buffer_size = capacity;
    const std::uint32_t status = call(buffer_size, count, buffer.data());
    if (status == ERROR_SUCCESS) {
      const auto room = static_cast<std::uint32_t>(capacity / sizeof(PDH_FMT_COUNTERVALUE_ITEM_W));
      add_items(reinterpret_cast<const PDH_FMT_COUNTERVALUE_ITEM_W*>(buffer.data()), std::min(count, room),
                table);
      return table;
    }
    if (status != kMoreData) return table;
  }
  return table;
}

CounterArrays pdh_collect_arrays(PdhQuery& query) {
  PdhCollectQueryData(query.handle_);
  CounterArrays arrays;
  for (const auto& [label, counter] : query.counters_) {
    PDH_HCOUNTER handle = counter;
    const CounterArrayCall call = [handle](std::uint32_t& size, std::uint32_t& count, void* buffer) {
      DWORD size_in_out = size;
      DWORD count_out = 0;
      const PDH_STATUS status = PdhGetFormattedCounterArrayW(
          handle, kFormat, &size_in_out, &count_out, static_cast<PPDH_FMT_COUNTERVALUE_ITEM_W>(buffer));
      size = size_in_out;
      count = count_out;
      return static_cast<std::uint32_t>(status);
    };
    arrays.insert_or_assign(label, read_instance_table(call));
  }
  return arrays;
}

}  // namespace vq::sys
